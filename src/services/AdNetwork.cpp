/*
 * Simulates an ad network: requests become timed jobs in a queue, and the jobs call the listeners.
 * Calls on ads change `ads_` under `mutex_` and queue their events with Schedule; Advance moves
 * the clock and lets due jobs run, on the worker in Run or, without a worker, in place. A job
 * about an ad object locks again, looks the ad up by id, copies its listener and calls it
 * unlocked. Show hands full-screen ads to the presenter, whose callback leads to Closed. Without
 * calls to Advance no event is delivered.
 */
#include "services/AdNetwork.h"

#include <algorithm>

namespace lightfoot {

namespace {
constexpr const char* NoFillMessage = "No fill.";
constexpr const char* NotReadyMessage = "The ad has not been loaded.";
}  // namespace

AdNetwork::AdNetwork(Settings settings, std::function<float()> random, bool onWorker)
    : settings_(std::move(settings)), random_(std::move(random)) {
  settings_.fillRate = std::clamp(settings_.fillRate, 0.f, 1.f);
  // A negative delay would queue a job before the current clock, so both delays are held at 0 or
  // more.
  settings_.latencySeconds = std::max(settings_.latencySeconds, 0.f);
  settings_.rewardEventDelaySeconds = std::max(settings_.rewardEventDelaySeconds, 0.f);
  if (onWorker) worker_ = std::thread([this] { Run(); });
}

AdNetwork::~AdNetwork() {
  {
    // The flag is set under the lock so the worker cannot miss it between testing its wait
    // condition and going to sleep. The lock is released before the join, because Run needs it to
    // wake up and return. Jobs still queued are dropped uncalled.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void AdNetwork::Schedule(float delay, std::function<void()> work) {
  // The key is the due time, then a running number, so jobs due together run in the order they
  // were queued: two jobs queued at clock 10 with no delay get, say, (10, 4) and (10, 5).
  jobs_.emplace(std::make_pair(clock_ + static_cast<double>(delay), nextJob_++), std::move(work));
}

void AdNetwork::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    // Jobs run only while the main thread waits in Advance: a job that is due at once (scheduled
    // with no delay) must not run early on a wake-up that came from elsewhere, or its event would
    // reach the game a frame sooner on some runs than on others.
    wake_.wait(lock, [this] {
      return stop_ || (advancing_ && !jobs_.empty() && jobs_.begin()->first.first <= clock_);
    });
    if (stop_) return;
    auto job = jobs_.extract(jobs_.begin());
    working_ = true;
    lock.unlock();
    // Runs unlocked, because jobs lock `mutex_` themselves and it is not recursive; `working_`
    // tells Advance that one is still under way.
    job.mapped()();
    lock.lock();
    working_ = false;
    if (jobs_.empty() || jobs_.begin()->first.first > clock_) idle_.notify_all();
  }
}

void AdNetwork::Advance(double now) {
  std::unique_lock lock(mutex_);
  // The clock never runs backwards. A load requested at clock 1.0 with a latency of 0.3 is not
  // answered by Advance(1.25), but is by Advance(1.35).
  clock_ = std::max(clock_, now);
  if (!worker_.joinable()) {
    // No worker: the due jobs run here, in the order the worker would run them. A job takes the
    // lock itself and may schedule more jobs, which run too when they are due.
    while (!jobs_.empty() && jobs_.begin()->first.first <= clock_) {
      auto job = jobs_.extract(jobs_.begin());
      lock.unlock();
      job.mapped()();
      lock.lock();
    }
    return;
  }
  advancing_ = true;
  wake_.notify_all();
  // Waiting releases the mutex, which lets the worker in. If nothing is due the condition holds at
  // once and the frame loses no time.
  idle_.wait(lock, [this] {
    return stop_ || (!working_ && (jobs_.empty() || jobs_.begin()->first.first > clock_));
  });
  advancing_ = false;
}

void AdNetwork::Initialize(std::function<void()> done) {
  std::lock_guard lock(mutex_);
  Schedule(0.f, [this, done = std::move(done)] {
    {
      std::lock_guard inner(mutex_);
      initialized_ = true;
    }
    if (done) done();
  });
}

bool AdNetwork::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

AdNetwork::AdId AdNetwork::Create(Format format, std::string unit, Listener listener) {
  std::lock_guard lock(mutex_);
  // Ids start at 1 and are not reused, so callers can keep 0 for "no ad".
  const AdId id = nextId_++;
  Ad& ad = ads_[id];
  ad.format = format;
  ad.unit = std::move(unit);
  ad.listener = std::move(listener);
  return id;
}

bool AdNetwork::FillDraw() {
  if (settings_.fillRate >= 1.f) return true;
  if (settings_.fillRate <= 0.f) return false;
  // With a rate of 0.25 a draw of 0.2 fills and a draw of 0.25 does not. Without a random source a
  // partial rate never fills.
  return random_ && random_() < settings_.fillRate;
}

void AdNetwork::Load(AdId id) {
  // Drawn at the request, not at the answer, so `random_` is called on the caller's thread and
  // outside the lock. The job only carries the result.
  const bool fills = FillDraw();
  std::lock_guard lock(mutex_);
  auto it = ads_.find(id);
  if (it == ads_.end() || it->second.loading) return;
  Ad& ad = it->second;
  ad.loading = true;  // an ad already loaded stays usable until the new one answers
  const int generation = ++ad.generation;
  Schedule(settings_.latencySeconds, [this, id, generation, fills] {
    Listener listener;
    {
      std::lock_guard inner(mutex_);
      auto found = ads_.find(id);
      // The ad may have been destroyed since the request; then the answer is dropped without an
      // event.
      if (found == ads_.end() || found->second.generation != generation) return;
      found->second.loading = false;
      found->second.loaded = fills;
      listener = found->second.listener;
    }
    if (fills) {
      if (listener.loaded) listener.loaded();
    } else if (listener.failedToLoad) {
      listener.failedToLoad(NoFillMessage);
    }
  });
}

void AdNetwork::LoadRewardedInterstitial(const std::string& /*unit*/,
                                         std::function<void(const std::string& error)> done) {
  const bool fills = FillDraw();
  std::lock_guard lock(mutex_);
  Schedule(settings_.latencySeconds, [fills, done = std::move(done)] {
    if (done) done(fills ? std::string() : std::string(NoFillMessage));
  });
}

bool AdNetwork::IsLoaded(AdId id) const {
  std::lock_guard lock(mutex_);
  auto it = ads_.find(id);
  return it != ads_.end() && it->second.loaded;
}

bool AdNetwork::Exists(AdId id) const {
  std::lock_guard lock(mutex_);
  return ads_.count(id) != 0;
}

void AdNetwork::Show(AdId id) {
  Format format = Format::Banner;
  std::string unit;
  float seconds = 0.f;
  {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    format = ad.format;
    unit = ad.unit;
    const std::int64_t micros = format == Format::Banner         ? settings_.bannerMicros
                                : format == Format::Interstitial ? settings_.interstitialMicros
                                                                 : settings_.rewardedMicros;
    auto paid = [this, id, micros] {
      Listener listener;
      {
        std::lock_guard inner(mutex_);
        auto found = ads_.find(id);
        if (found == ads_.end()) return;
        listener = found->second.listener;
      }
      if (listener.paid) listener.paid(micros, settings_.currency);
    };
    if (format == Format::Banner) {
      // A banner shows what it loaded, or stays empty until a load fills it.
      ad.visible = true;
      if (ad.loaded) Schedule(0.f, paid);
      return;
    }
    if (!ad.loaded) {
      Schedule(0.f, [this, id] {
        Listener listener;
        {
          std::lock_guard inner(mutex_);
          auto found = ads_.find(id);
          if (found == ads_.end()) return;
          listener = found->second.listener;
        }
        if (listener.failedToShow) listener.failedToShow(NotReadyMessage);
      });
      return;
    }
    ad.loaded = false;  // an ad is shown once
    seconds =
        format == Format::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    Schedule(0.f, [this, id] {
      Listener listener;
      {
        std::lock_guard inner(mutex_);
        auto found = ads_.find(id);
        if (found == ads_.end()) return;
        listener = found->second.listener;
      }
      if (listener.opening) listener.opening();
    });
    Schedule(0.f, paid);
  }
  // Called after the lock is released: a presenter may report the close from inside Present, and
  // Closed locks the mutex again.
  if (presenter_) {
    presenter_->Present(format, unit, seconds, [this, id](bool watched) { Closed(id, watched); });
  } else {
    Closed(id, false);  // nothing can draw it: it closes at once, unwatched
  }
}

void AdNetwork::Closed(AdId id, bool watched) {
  std::lock_guard lock(mutex_);
  auto it = ads_.find(id);
  if (it == ads_.end()) return;
  // Builds the job for any listener event without arguments; the member pointer selects which one
  // to call.
  auto call = [this, id](std::function<void()> Listener::*event) {
    return [this, id, event] {
      Listener listener;
      {
        std::lock_guard inner(mutex_);
        auto found = ads_.find(id);
        if (found == ads_.end()) return;
        listener = found->second.listener;
      }
      if (listener.*event) (listener.*event)();
    };
  };
  const bool reward = watched && it->second.format == Format::Rewarded;
  // The order of queueing sets the order of events. With a delay of 0 the reward is queued ahead
  // of the close; with 0.2 the close comes at the current clock and the reward 0.2 seconds later.
  if (reward && settings_.rewardEventDelaySeconds <= 0.f)
    Schedule(0.f, call(&Listener::earnedReward));
  Schedule(0.f, call(&Listener::closed));
  if (reward && settings_.rewardEventDelaySeconds > 0.f) {
    Schedule(settings_.rewardEventDelaySeconds, call(&Listener::earnedReward));
  }
}

void AdNetwork::Hide(AdId id) {
  std::lock_guard lock(mutex_);
  auto it = ads_.find(id);
  // `loaded` is kept, so a later Show makes the same banner visible again without a new load.
  if (it != ads_.end()) it->second.visible = false;
}

void AdNetwork::Destroy(AdId id) {
  std::lock_guard lock(mutex_);
  // Jobs still queued for this id find nothing when they run and return without calling the
  // listener.
  ads_.erase(id);
}

std::string AdNetwork::VisibleBanner() const {
  std::lock_guard lock(mutex_);
  for (const auto& [id, ad] : ads_) {
    if (ad.format == Format::Banner && ad.visible && ad.loaded) return ad.unit;
  }
  return {};
}

}  // namespace lightfoot
