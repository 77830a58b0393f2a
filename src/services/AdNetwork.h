#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/Threads.h"

namespace lightfoot {

// The local ad network: the few calls of an ad network SDK the game relies on, served without a
// network. Ads load on the network's own worker thread after a latency and fill at a fill rate;
// every event is called on that worker thread, as an SDK calls back on its own threads, so
// listeners must hand their work to the main thread. A full-screen ad is shown by a presenter
// (the game draws it), which reports back when the player closes it; banners are only flagged
// visible or hidden here and drawn by whoever polls `VisibleBanner`.
//
// The network's clock is the engine's real time, advanced by `Advance` once a frame, which also
// waits until the worker has called every event due by then. Latencies therefore count in frames
// of real time, and a headless run with fixed frame times delivers every event in the same frame
// on every run.
class AdNetwork {
 public:
  enum class Format { Banner, Interstitial, Rewarded, RewardedInterstitial };

  struct Settings {
    float latencySeconds = 0.3f;  // from a load request to its answer
    float fillRate = 1.f;         // share of loads that get an ad (0 to 1)
    float interstitialSeconds = 3.f;
    float rewardedSeconds = 5.f;
    // The earned-reward event follows the close by this long (0: just before the close event).
    float rewardEventDelaySeconds = 0.f;
    // What one impression pays, in millionths of `currency`.
    std::int64_t bannerMicros = 1500;
    std::int64_t interstitialMicros = 12000;
    std::int64_t rewardedMicros = 25000;
    std::string currency = "USD";
  };

  // The events of one ad object; each is optional and called on the worker thread.
  struct Listener {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> earnedReward;
    std::function<void(std::int64_t micros, const std::string& currency)> paid;
  };

  // Shows full-screen ads (main thread). `closed` is called once, on the main thread, when the
  // player closes the ad; `watched` tells whether the countdown had run out by then.
  class Presenter {
   public:
    virtual ~Presenter() = default;
    virtual void Present(Format format, const std::string& unit, float seconds,
                         std::function<void(bool watched)> closed) = 0;
  };

  using AdId = int;

  // `random` draws a number in [0, 1) on the main thread for the fill of each load; it is only
  // asked when the fill rate is between 0 and 1, so a full fill leaves the game's draws alone.
  // Without `onWorker` (a build with no threads) the events are called on the main thread in
  // Advance instead, at the same clock times and in the same order.
  AdNetwork(Settings settings, std::function<float()> random,
            bool onWorker = engine::HasWorkerThreads);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  const Settings& GetSettings() const { return settings_; }
  void SetPresenter(Presenter* presenter) { presenter_ = presenter; }

  // Starts the network; `done` is called on the worker thread.
  void Initialize(std::function<void()> done);
  bool IsInitialized() const;

  // Main-thread calls on ad objects.
  AdId Create(Format format, std::string unit, Listener listener);
  // Loads a new ad into the object; a loaded one stays usable until the answer replaces it. A
  // load under way is left alone.
  void Load(AdId id);
  // Rewarded interstitials are loaded without an object; `done` gets the error message, or an
  // empty text when an ad was loaded (the network keeps nothing of it).
  void LoadRewardedInterstitial(const std::string& unit,
                                std::function<void(const std::string& error)> done);
  bool IsLoaded(AdId id) const;
  bool Exists(AdId id) const;
  // Shows the loaded ad (a banner: makes it visible). Without a loaded ad the object reports
  // failedToShow; banners have no show failure.
  void Show(AdId id);
  // Banners only; safe from any thread (a banner's loaded listener hides it at once).
  void Hide(AdId id);
  void Destroy(AdId id);
  // The unit of a visible banner, or an empty text.
  std::string VisibleBanner() const;

  // Moves the clock to `now` (seconds) and waits until every event due by then has been called.
  void Advance(double now);

 private:
  struct Ad {
    Format format = Format::Banner;
    std::string unit;
    Listener listener;
    bool loading = false;
    bool loaded = false;
    bool visible = false;  // banners
    int generation = 0;    // a new load or a destroy makes the answers of older loads stale
  };

  // Queues `work` for the worker at clock + `delay`; call with the lock held.
  void Schedule(float delay, std::function<void()> work);
  void Run();
  void Closed(AdId id, bool watched);
  bool FillDraw();

  Settings settings_;
  std::function<float()> random_;
  Presenter* presenter_ = nullptr;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::multimap<std::pair<double, std::uint64_t>, std::function<void()>> jobs_;
  std::map<AdId, Ad> ads_;
  AdId nextId_ = 1;
  std::uint64_t nextJob_ = 0;
  double clock_ = 0;
  bool working_ = false;    // the worker is running a job
  bool advancing_ = false;  // the main thread waits in Advance: due jobs may run
  bool initialized_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace lightfoot
