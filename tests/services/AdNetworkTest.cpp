// The local ad network's clock: events are called on its worker, but only while the main thread
// waits in Advance, so each one reaches the game in the same frame on every run. Without a worker
// (the browser build) Advance calls them itself, at the same times.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "services/AdNetwork.h"

namespace lightfoot {
namespace {

using namespace std::chrono_literals;

// The parameter: whether the network has its worker thread.
class AdNetworkTest : public testing::TestWithParam<bool> {
 protected:
  AdNetworkTest()
      : network(
            Settings(), [] { return 0.f; }, GetParam()) {
    AdNetwork::Listener listener;
    listener.loaded = [this] { ++loaded; };
    listener.failedToShow = [this](const std::string&) { ++showFailures; };
    ad = network.Create(AdNetwork::Format::Interstitial, "unit", listener);
  }
  static AdNetwork::Settings Settings() {
    AdNetwork::Settings settings;
    settings.latencySeconds = 0.5f;
    return settings;
  }

  AdNetwork network;
  AdNetwork::AdId ad = 0;
  std::atomic<int> loaded{0};
  std::atomic<int> showFailures{0};
};

TEST_P(AdNetworkTest, TheFirstAdvancePastTheLatencyAnswersALoad) {
  network.Load(ad);
  network.Advance(0.49);
  EXPECT_EQ(loaded, 0);
  network.Advance(0.5);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(network.IsLoaded(ad));
}

// An event due at once waits for the next Advance even when the worker is awake: an Advance with
// nothing due wakes it, and the show that follows in the same frame must not be answered before
// the game asks again.
TEST_P(AdNetworkTest, AnEventDueAtOnceWaitsForTheNextAdvance) {
  double now = 0;
  for (int frame = 0; frame < 40; ++frame) {
    network.Advance(now += 1.0 / 60.0);
    network.Show(ad);  // nothing loaded: the failure is due at once
    std::this_thread::sleep_for(2ms);
    ASSERT_EQ(showFailures, frame) << "answered outside Advance in frame " << frame;
    network.Advance(now += 1.0 / 60.0);
    ASSERT_EQ(showFailures, frame + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Ads, AdNetworkTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& delivery) {
                           return delivery.param ? "OnItsWorker" : "OnTheMainThread";
                         });

}  // namespace
}  // namespace lightfoot
