/*
 * Drives the static Advertisement calls frame by frame against a simulated ad network and checks
 * what reaches the game: callbacks, rewards, log lines, revenue and the overlay. Build creates the
 * component, injects its settings, random draws and level count, and then initializes it. A test
 * then steps past the load latency, calls Show, presses the overlay's close button and steps
 * again, because the network's answers arrive in later frames. The fixture's vectors collect the
 * reward results, and a test that gives its own Show callback collects those answers locally.
 */
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/AdOverlay.h"
#include "services/Advertisement.h"
#include "services/AnalyticsCapture.h"
#include "services/ServicesHarness.h"

namespace lightfoot {
namespace {

using Type = Advertisement::Placement::Type;
using namespace std::chrono_literals;

// The advertising component on the local ad network, with the overlay it draws its test ads on.
class AdvertisementTest : public testsupport::ServicesFixture {
 protected:
  // The component is reached through static calls, so a test starts from a shutdown in case an
  // earlier one left state behind.
  AdvertisementTest() { Advertisement::Shutdown(); }
  // Runs before the fixture's members are destroyed. The callbacks passed in Build capture this
  // and read draws, completedLevels and the result vectors, so the component must be shut down
  // while they still exist.
  ~AdvertisementTest() override { Advertisement::Shutdown(); }

  // Builds the component; `consent` answers the consent question (none: not answered).
  void Build(AdNetwork::Settings settings = {}, std::optional<bool> consent = true) {
    // The services are up first: revenue reports made before are dropped.
    ASSERT_TRUE(StartServices());
    engine::SceneObject* object = Scene().CreateObject("Advertisement");
    ads = object->AddComponent<Advertisement>();
    // The placements, settings, random source and overlay are all in place before Initialize,
    // which is the call that gets the component going.
    ads->placements = Advertisement::DefaultPlacements();
    ads->networkSettings = settings;
    // Each draw comes from the front of draws. Once the list is empty the draw is 0, which fills a
    // request at any fill rate above 0, so a test needs to list only the draws it wants to fail.
    ads->random = [this] { return draws.empty() ? 0.f : Next(); };
    ads->overlay = AdOverlay::Build(*object);
    // Without a value no consent call is made at all, which is a different state from a refusal.
    if (consent) Advertisement::SetConsent(*consent);
    // The level count is read through a lambda, so a test can change completedLevels after Build
    // and the next readiness check sees the new number.
    Advertisement::Initialize(nullptr, [this] { return completedLevels; });
    Advertisement::OnRewarded.Add([this](const auto& p) { rewarded.push_back(p.placement); });
    Advertisement::OnRewardedFailed.Add([this](const auto& p) { failed.push_back(p.placement); });
  }
  // Needs a non-empty list, since front() on an empty vector is undefined. The random lambda in
  // Build checks that before it calls.
  float Next() {
    const float value = draws.front();
    draws.erase(draws.begin());
    return value;
  }
  bool Ready(const std::string& name) { return Advertisement::IsReady(name); }
  AdOverlay& Overlay() { return *ads->overlay.Get(); }
  // Steps until the ad's close button shows, then presses it.
  void WatchAndClose() {
    ASSERT_TRUE(Overlay().IsOpen());
    // The limit of 600 frames turns a close button that does not appear into a failed assertion
    // instead of an endless loop.
    for (int frame = 0; frame < 600 && !Overlay().CanClose(); ++frame) Step();
    ASSERT_TRUE(Overlay().CanClose());
    // The click closes the overlay, but the game hears of it a frame later, so callers step again
    // before they look at results.
    Overlay().closeButton.Get()->Click();
  }

  Advertisement* ads = nullptr;
  int completedLevels = 5;
  std::vector<float> draws;
  std::vector<std::string> rewarded;
  std::vector<std::string> failed;
  AnalyticsCapture capture;
};

TEST_F(AdvertisementTest, InterstitialLoadsAfterItsLatencyCountsDownReportsRevenue) {
  Build();
  // Enough time for the network to start but only half of the load latency. The next 0.3 s brings
  // the total to 0.45 s, past it.
  StepSeconds(0.15f);
  EXPECT_TRUE(log_.Contains("Advertisement consent: True"));
  EXPECT_TRUE(Advertisement::IsInitialized());
  EXPECT_FALSE(Ready("Interstitial_lvl"));  // the 0.3 s latency has not passed
  StepSeconds(0.3f);
  ASSERT_TRUE(Ready("Interstitial_lvl"));
  EXPECT_TRUE(log_.Contains("OnAdLoaded: Interstitial_lvl"));

  // A list instead of a flag, so that a callback that comes twice, or not at all, fails the
  // comparison.
  std::vector<bool> results;
  int opens = 0;
  Advertisement::OnOpen.Add([&](const auto&) { ++opens; });
  Advertisement::Show(
      "Interstitial_lvl", [&](bool shown) { results.push_back(shown); }, true, true);
  ASSERT_TRUE(Overlay().IsOpen());
  EXPECT_EQ(Overlay().Placement(), "Interstitial_lvl");
  EXPECT_EQ(Overlay().countdownText.Get()->text, "3");
  EXPECT_FALSE(Overlay().closeButton.Get()->GetObject().ActiveSelf());
  Step(2);
  EXPECT_EQ(opens, 1);
  // With the two frames stepped above this is still short of the 3 s countdown, so closing must be
  // refused.
  StepSeconds(2.5f);
  EXPECT_FALSE(Overlay().CanClose());
  Overlay().closeButton.Get()->Click();  // hidden: a click does nothing yet
  EXPECT_TRUE(Overlay().IsOpen());
  WatchAndClose();
  EXPECT_TRUE(results.empty());  // the close reaches the game in the next frame
  Step(2);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(log_.Contains("OnAdClose: Interstitial_lvl"));
  EXPECT_EQ(Advertisement::OpenedCount(Type::Interstitial), 1);
  EXPECT_TRUE(log_.Contains(
      "AdMob Report revenue AdUnit: lightfoot-interstitial-level Value: 0.012 Currency: USD"));
  EXPECT_EQ(capture.Count("ad_revenue"), 1);
  // The closed ad is requested again and is ready after the latency.
  EXPECT_FALSE(Ready("Interstitial_lvl"));
  // Longer than the 0.3 s latency, counted from the request that the close set off.
  StepSeconds(0.4f);
  EXPECT_TRUE(Ready("Interstitial_lvl"));
}

TEST_F(AdvertisementTest, NothingLoadsBeforeConsentAndANoStillStartsTheNetwork) {
  Build({}, std::nullopt);
  StepSeconds(1.f);
  EXPECT_FALSE(Advertisement::IsInitialized());
  std::vector<bool> results;
  Advertisement::Show(
      "Reward_Keys", [&](bool shown) { results.push_back(shown); }, true, true);
  // Checked without a step in between: a refused Show answers false inside the call.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(Ready("Reward_Keys"));

  Advertisement::SetConsent(false);
  // Covers both the start of the network and the load that follows it, since neither has begun
  // before the consent answer.
  StepSeconds(0.6f);
  EXPECT_TRUE(log_.Contains("Advertisement consent: False"));
  EXPECT_TRUE(Advertisement::IsInitialized());
  EXPECT_TRUE(Ready("Reward_Keys"));
}

TEST_F(AdvertisementTest, PacingHoldsBackInterstitialsByTimeAndByCompletedLevels) {
  Build();
  StepSeconds(0.6f);
  ASSERT_TRUE(Ready("Interstitial_lvl"));  // first of the game: the last watch is the minimum date

  Advertisement::interstitialDelay = 30.f;
  // The last ad was 20 s ago and the delay is 30 s, so 10 s are still missing and the paced Show
  // is refused.
  Advertisement::lastAdWatch = Advertisement::Now() - 20s;
  std::vector<bool> results;
  Advertisement::Show(
      "Interstitial_lvl", [&](bool shown) { results.push_back(shown); }, true, true);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(Overlay().IsOpen());
  // Not delayed when asked without the pause (the trial screen's continue).
  Advertisement::Show(
      "Interstitial_lvl", [&](bool shown) { results.push_back(shown); }, false, false);
  EXPECT_TRUE(Overlay().IsOpen());
  WatchAndClose();
  Step(2);
  // The false comes from the held back request and the true from the one that skipped the pacing.
  EXPECT_EQ(results, (std::vector<bool>{false, true}));

  // completeLevelsToShow 3: ready only from two completed levels on.
  Advertisement::interstitialDelay = 0.f;
  // The ad just closed has to load again. Otherwise the checks below would fail for want of an ad
  // and say nothing about levels.
  StepSeconds(0.4f);
  completedLevels = 1;
  EXPECT_FALSE(Advertisement::GetPlacement("Interstitial_lvl")->IsReady(true, true));
  // Same placement and same level count, with only the second flag off: this shows that the ad is
  // loaded and the level rule alone held it back.
  EXPECT_TRUE(Advertisement::GetPlacement("Interstitial_lvl")->IsReady(true, false));
  completedLevels = 2;
  EXPECT_TRUE(Advertisement::GetPlacement("Interstitial_lvl")->IsReady(true, true));
}

// One timeline of a rewarded ad: how long after the close the network sends its reward event,
// whether the countdown is watched to its end, and which of the two result lists must receive the
// placement.
struct RewardCase {
  const char* name;
  float rewardEventDelay;  // after the close
  bool watchToTheEnd;
  bool expectReward;
};

// Test output shows the case's name, not the bytes of the struct.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardCheckTest : public AdvertisementTest,
                        public ::testing::WithParamInterface<RewardCase> {};

// The decision falls 0.5 s after the close. A reward event at 0.3 s is in time and counts, while
// one at 0.7 s finds the ad already reported as failed.
TEST_P(RewardCheckTest, CountsTheRewardUpToHalfASecondLate) {
  const RewardCase& c = GetParam();
  AdNetwork::Settings settings;
  settings.rewardEventDelaySeconds = c.rewardEventDelay;
  Build(settings);
  StepSeconds(0.6f);
  ASSERT_TRUE(Ready("Reward_ClaimX"));
  Advertisement::Show("Reward_ClaimX");
  ASSERT_TRUE(Overlay().IsOpen());
  EXPECT_EQ(Overlay().countdownText.Get()->text, "5");
  if (c.watchToTheEnd) {
    WatchAndClose();
  } else {
    // Two of the five seconds have been watched, so no reward is earned.
    StepSeconds(2.f);
    Overlay().Close();  // the back action, before the countdown ends
  }
  StepSeconds(0.4f);
  EXPECT_TRUE(rewarded.empty() && failed.empty());  // the check waits 0.5 s after the close
  // Now 0.9 s after the close, so the event delayed by 0.7 s has also come due. It must not add a
  // reward after the failure was reported.
  StepSeconds(0.5f);
  const std::vector<std::string> expected{"Reward_ClaimX"};
  // Whole lists are compared, so a placement reported twice or in both lists fails as well.
  EXPECT_EQ(rewarded, c.expectReward ? expected : std::vector<std::string>{});
  EXPECT_EQ(failed, c.expectReward ? std::vector<std::string>{} : expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardCheckTest,
                         ::testing::Values(RewardCase{"Watched", 0.f, true, true},
                                           RewardCase{"ClosedEarly", 0.f, false, false},
                                           RewardCase{"RewardEventLate03", 0.3f, true, true},
                                           RewardCase{"RewardEventLate07", 0.7f, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdvertisementTest, ARewardedAdThatIsNotReadyShowsNothingAndAnswersNothing) {
  AdNetwork::Settings settings;
  // The draws are 0 here, yet nothing fills at a rate of 0: a draw has to be below the rate, not
  // equal to it.
  settings.fillRate = 0.f;
  Build(settings);
  StepSeconds(0.6f);
  EXPECT_TRUE(log_.Contains("OnAdError: Reward_Store No fill."));
  Advertisement::Show("Reward_Store");
  StepSeconds(1.f);
  EXPECT_FALSE(Overlay().IsOpen());
  EXPECT_TRUE(rewarded.empty() && failed.empty());
}

TEST_F(AdvertisementTest, AFailedLoadIsRetriedOnlyByTheNextRequestAll) {
  AdNetwork::Settings settings;
  settings.fillRate = 0.5f;
  // Set before Build, because the first requests use up draws as soon as the network has started.
  // 0.9 is not below the fill rate of 0.5, so these loads fail.
  draws = std::vector<float>(8, 0.9f);  // the first round fails for every placement
  Build(settings);
  StepSeconds(0.6f);
  EXPECT_FALSE(Ready("Reward_Keys"));
  // Many times the load latency, so a retry on a timer would have had time to succeed.
  StepSeconds(2.f);
  EXPECT_FALSE(Ready("Reward_Keys"));  // no timed retry
  Advertisement::RequestAll();         // the draws are used up: 0 fills
  StepSeconds(0.4f);
  EXPECT_TRUE(Ready("Reward_Keys"));
}

TEST_F(AdvertisementTest, ASecondShowStopsTheFirstWhoseCallbackNeverComes) {
  Build();
  StepSeconds(0.6f);
  std::vector<std::string> calls;
  // This callback records any call, whatever its argument, so a late false for the replaced ad
  // would be caught too.
  Advertisement::Show(
      "Interstitial_lvl", [&](bool) { calls.push_back("first"); }, true, true);
  Advertisement::Show(
      "Interstitial_restart",
      [&](bool shown) { calls.push_back(shown ? "second shown" : "second failed"); }, true, true);
  EXPECT_EQ(Overlay().Placement(), "Interstitial_restart");
  WatchAndClose();
  // Leaves time for a stray answer to the first request to arrive before the calls are compared.
  StepSeconds(0.5f);
  EXPECT_EQ(calls, std::vector<std::string>{"second shown"});
}

TEST_F(AdvertisementTest, UnknownPlacementsAreNotReadyAndFailAtOnce) {
  Build();
  StepSeconds(0.6f);
  std::vector<bool> results;
  Advertisement::Show(
      "Reward_Nothing", [&](bool shown) { results.push_back(shown); }, true, true);
  // The answer comes inside Show, with no frame stepped, as for an ad that is not ready.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(Ready("Reward_Nothing"));
  EXPECT_TRUE(log_.Contains("Placement 'Reward_Nothing' not found!"));
}

TEST_F(AdvertisementTest, ABannerIsHiddenWhenItLoadsShownOnRequestAndHiddenByHideAll) {
  Build();
  StepSeconds(0.6f);
  ASSERT_TRUE(Ready("Banner"));
  // The reference is kept through the whole test, so showing and hiding must switch this same
  // object on and off.
  engine::SceneObject& strip = *Overlay().bannerStrip.Get();
  EXPECT_FALSE(strip.ActiveSelf());
  Advertisement::Show("Banner");
  // Show and HideAll take effect on the strip through later frames, hence the steps after each.
  Step(2);
  EXPECT_TRUE(strip.ActiveSelf());
  EXPECT_EQ(Advertisement::OpenedCount(Type::Banner), 0);  // a banner does not open
  Advertisement::HideAll();
  Step(2);
  EXPECT_FALSE(strip.ActiveSelf());
}

}  // namespace
}  // namespace lightfoot
