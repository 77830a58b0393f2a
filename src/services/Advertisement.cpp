/*
 * Runs the game's ad placements on top of AdNetwork. InitializeRoutine waits for the consent
 * answer, creates the network and then requests an ad for each placement; OnFrame drives the
 * network's clock. Network events may arrive on the worker thread, so MakeListener posts them to
 * the main-thread queue, where the Handle methods update the state and raise the static events.
 * Show with a callback runs ShowRoutine, which waits on `waitForShowAd_` until the ad closes or
 * fails to show. The network calls back into Present to draw full-screen ads on the overlay.
 */
#include "services/Advertisement.h"

#include <atomic>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Remap.h"
#include "engine/Time.h"

#include "services/AnalyticsSink.h"
#include "services/FirebaseManager.h"
#include "services/ServiceSettings.h"

namespace lightfoot {

namespace {
constexpr const char* CheckRewardRoutineName = "CheckReward";
constexpr const char* InitializeRoutineName = "Initialize";
// How long CheckReward waits after a close for the reward event, which the network may deliver
// after the close event.
constexpr float CheckRewardDelay = 0.5f;

using Type = Advertisement::Placement::Type;

// The device clock as the game sees it: the wall clock when the engine started, moved on by the
// engine's real time. A desktop run follows the wall clock; a headless run with fixed frame times
// sees the same times on every run, so its pacing of ads is reproducible.
Advertisement::Clock::time_point deviceEpoch = Advertisement::Clock::now();
}  // namespace

std::vector<Advertisement::Placement> Advertisement::DefaultPlacements() {
  auto make = [](const char* name, Type type, const char* unit, int levels) {
    Placement placement;
    placement.placement = name;
    placement.type = type;
    placement.androidId = unit;
    placement.completeLevelsToShow = levels;
    return placement;
  };
  return {
      make("Banner", Type::Banner, "lightfoot-banner", 0),
      make("Interstitial_lvl", Type::Interstitial, "lightfoot-interstitial-level", 3),
      make("Interstitial_restart", Type::Interstitial, "lightfoot-interstitial-restart", 3),
      make("Reward_ClaimX", Type::Rewarded, "lightfoot-rewarded-claim", 0),
      make("Reward_Keys", Type::Rewarded, "lightfoot-rewarded-keys", 0),
      make("Reward_Skin", Type::Rewarded, "lightfoot-rewarded-skin", 0),
      make("Reward_Store", Type::Rewarded, "lightfoot-rewarded-store", 0),
      make("RewardedInterstitial", Type::ReawrdedInterstitial, "lightfoot-rewarded-interstitial",
           0),
  };
}

void Advertisement::Configure(const ServiceSettings& settings) {
  isTest = settings.adTestMode;
  testBanner = settings.adTestUnits.banner;
  testInterstitial = settings.adTestUnits.interstitial;
  testRewarded = settings.adTestUnits.rewarded;
  testRewardedInterstitial = settings.adTestUnits.rewardedInterstitial;
  // The network gets a copy of these settings when InitializeRoutine creates it, so configuring
  // later does not change a network that already exists.
  networkSettings = settings.adNetwork;
}

void Advertisement::OnCreate() {
  instance_ = this;
  if (engine::Engine::HasCurrent()) {
    // Subtracting the time already run makes Now() continue from the present: created at 12:00:10
    // with a real time of 10 seconds, the epoch is 12:00:00, and at a real time of 25 Now() gives
    // 12:00:25.
    deviceEpoch = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(engine::Time::RealTime()));
  }
}

void Advertisement::OnDestroy() {
  // Another component may have taken over as the instance by now; only the current one clears the
  // pointer.
  if (instance_ == this) instance_ = nullptr;
  network_.reset();
}

void Advertisement::RemapHandles(const engine::RemapTable& table) { table.Remap(overlay); }

void Advertisement::OnFrame() {
  if (!network_) return;
  network_->Advance(engine::Time::RealTime());
  // Polled after Advance, so a banner that loaded in this frame has already been hidden by its
  // loaded listener and does not flash up.
  if (AdOverlay* view = overlay.Get()) view->SetBanner(network_->VisibleBanner());
}

Advertisement::Clock::time_point Advertisement::Now() {
  if (clockOverride) return clockOverride();
  if (!engine::Engine::HasCurrent()) return Clock::now();
  return deviceEpoch + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(engine::Time::RealTime()));
}

void Advertisement::Initialize(GameManager* gameManager, std::function<int()> completedLevels) {
  Advertisement* self = instance_;
  if (!self) return;
  self->gameManager_ = gameManager;
  self->completedLevels_ = std::move(completedLevels);
  // A second call replaces a routine that still waits for consent, so two of them never wait side
  // by side.
  self->StopRoutine(InitializeRoutineName);
  self->StartRoutine(self->InitializeRoutine(), InitializeRoutineName);
}

engine::Routine Advertisement::InitializeRoutine() {
  co_await engine::WaitUntil{[] { return setConsent; }};
  engine::Log::Info("Advertisement consent: {0}", consentEnabled ? "True" : "False");
  // Created once: a repeated Initialize keeps the network and the ad objects in it.
  if (!network_) {
    network_ = std::make_shared<AdNetwork>(networkSettings, random);
    network_->SetPresenter(this);
  }
  std::weak_ptr<engine::MainThreadQueue> queue = engine::Engine::Current().SharedQueue();
  // This callback may run on the worker thread, so it only posts. The queue is held weakly because
  // it may be gone by then, and `instance_` is tested in the posted part, on the main thread, for
  // the same reason.
  network_->Initialize([queue] {
    if (auto target = queue.lock()) {
      target->Post([] {
        if (!instance_) return;
        isInitialized = true;
        RequestAll();
      });
    }
  });
}

void Advertisement::SetConsent(bool consent) {
  // `setConsent` says that the question was answered, `consentEnabled` what the answer was.
  // InitializeRoutine waits for the first alone, so a refusal starts the network too.
  setConsent = true;
  consentEnabled = consent;
}

void Advertisement::RequestAll() {
  if (!isInitialized || !instance_) return;
  for (Placement& placement : instance_->placements) placement.Request();
}

Advertisement::Placement* Advertisement::GetPlacement(const std::string& name) {
  if (instance_) {
    for (Placement& placement : instance_->placements) {
      // The first match wins. The pointer leads into the instance's own vector, so it must not be
      // kept beyond a change of that vector.
      if (placement.placement == name) return &placement;
    }
  }
  engine::Log::Info("Placement '{0}' not found!", name);
  return nullptr;
}

bool Advertisement::IsReady(const std::string& name) {
  const Placement* placement = GetPlacement(name);
  return placement && placement->IsReady(true, true);
}

void Advertisement::Show(const std::string& name) {
  if (Placement* placement = GetPlacement(name)) placement->Show(true, true);
}

void Advertisement::Show(const std::string& name, std::function<void(bool)> success, bool delayed,
                         bool countLevelsToShow) {
  Placement* placement = GetPlacement(name);
  if (!placement || !instance_) {
    // The caller hears of an unknown name at once, before this method returns; otherwise
    // ShowRoutine gives the answer.
    if (success) success(false);
    return;
  }
  Advertisement& self = *instance_;
  // One show at a time: `waitForShowAd_` and `showAdResult_` are shared, so two routines would
  // read each other's outcome.
  if (self.showAdRoutine_) self.StopRoutine(self.showAdRoutine_);
  self.showAdRoutine_ = self.StartRoutine(
      self.ShowRoutine(self.IndexOf(*placement), delayed, countLevelsToShow, std::move(success)));
}

engine::Routine Advertisement::ShowRoutine(size_t index, bool delayed, bool countLevelsToShow,
                                           std::function<void(bool)> success) {
  showAdResult_ = false;
  Placement& placement = placements[index];
  if (placement.IsReady(delayed, countLevelsToShow)) {
    // Set before the ad is shown, because HandleClose or a failed show clears it again from the
    // main-thread queue and so ends the wait.
    waitForShowAd_ = true;
    placement.Show(delayed, countLevelsToShow);
    co_await engine::WaitUntil{[this] { return !waitForShowAd_; }};
    // Cleared before the callback, so a callback that shows another ad does not make Show stop the
    // very routine it is called from.
    showAdRoutine_ = {};
    // The result is true once HandleOpen has seen the ad open. It says nothing about a reward,
    // which is reported through OnRewarded or OnRewardedFailed.
    if (success) success(showAdResult_);
    co_return;
  }
  // Nothing to show now: a load is started for a later attempt and this one fails without waiting.
  placement.Request();
  showAdRoutine_ = {};
  if (success) success(false);
}

void Advertisement::HideAll() {
  if (!instance_) return;
  for (Placement& placement : instance_->placements) {
    if (placement.type == Type::Banner) placement.Hide();
  }
}

void Advertisement::Destroy() {
  if (!instance_ || !instance_->network_) return;
  for (Placement& placement : instance_->placements) {
    if (placement.banner) instance_->network_->Destroy(placement.banner);
    if (placement.interstitial) instance_->network_->Destroy(placement.interstitial);
    // A zero id makes the next Request create a new ad object instead of using the destroyed one.
    placement.banner = 0;
    placement.interstitial = 0;
  }
}

void Advertisement::Shutdown() {
  OnError.Clear();
  OnLoaded.Clear();
  OnOpen.Clear();
  OnClose.Clear();
  OnRewarded.Clear();
  OnRewardedFailed.Clear();
  skipInterstitial = false;
  setConsent = false;
  consentEnabled = false;
  // The minimum time stands for "never watched"; IsDelayed tests for it.
  lastAdWatch = Clock::time_point::min();
  lastRewardedAdWatch = Clock::time_point::min();
  interstitialDelay = 0.f;
  rewardedDelay = 0.f;
  isInitialized = false;
  clockOverride = nullptr;
  opened_ = {};
  rewardedCount_ = 0;
}

// ---- Placements

bool Advertisement::Placement::IsDelayed() const {
  auto since = [](Clock::time_point last) {
    return std::chrono::duration<double>(Now() - last).count();
  };
  switch (type) {
    case Type::Interstitial:
      // The test for "never watched" must come first, since subtracting the minimum time from the
      // present would overflow. With a delay of 30, an interstitial closed 20 seconds ago is still
      // delayed, and one closed 30 seconds ago is not. Rewarded ads have their own time and delay,
      // so neither type holds up the other.
      return lastAdWatch != Clock::time_point::min() &&
             since(lastAdWatch) < static_cast<double>(interstitialDelay);
    case Type::Rewarded:
      return lastRewardedAdWatch != Clock::time_point::min() &&
             since(lastRewardedAdWatch) < static_cast<double>(rewardedDelay);
    case Type::Banner:
    case Type::ReawrdedInterstitial:
      return false;
  }
  return false;
}

bool Advertisement::Placement::IsReady(bool delayed, bool countLevelsToShow) const {
  const Advertisement* self = instance_;
  if (!self || !self->network_) return false;
  if (delayed && IsDelayed()) return false;
  if (countLevelsToShow) {
    const int completed = self->completedLevels_ ? self->completedLevels_() : 0;
    // The level now being played counts as well: a placement that asks for 3 is refused with 1
    // completed level (2 < 3) and allowed with 2. Without a level callback the count is 0.
    if (completed + 1 < completeLevelsToShow) return false;
  }
  const AdNetwork& network = *self->network_;
  switch (type) {
    case Type::Banner:
      // A banner is ready as soon as its object exists, loaded or not, since a visible banner may
      // wait empty for its fill.
      return banner != 0 && network.Exists(banner);
    case Type::Interstitial:
      return interstitial != 0 && network.IsLoaded(interstitial);
    case Type::Rewarded:
      return rewarded != 0 && network.IsLoaded(rewarded);
    case Type::ReawrdedInterstitial:
      // Nothing of a loaded rewarded interstitial is kept, so there is never one to show and
      // ShowRoutine answers false for this type.
      return false;
  }
  return false;
}

void Advertisement::Placement::Request() {
  Advertisement* self = instance_;
  if (!self || !self->network_ || IsReady(true, true)) return;
  AdNetwork& network = *self->network_;
  // The listeners get the index, not a pointer, and look the placement up again when an event
  // arrives.
  const size_t index = self->IndexOf(*this);
  const std::string unit = self->UnitFor(*this);
  switch (type) {
    case Type::Banner:
      if (!banner) {
        banner = network.Create(AdNetwork::Format::Banner, unit, self->MakeListener(index, true));
        // MakeListener has just appended this banner's id holder, so it is the last one. It must
        // be filled before Load, because the loaded listener reads it to hide the banner.
        self->bannerIds_.back()->store(banner);
      }
      network.Load(banner);
      break;
    case Type::Interstitial:
      // One ad object serves the placement for good: it is created on the first request and then
      // loaded again for each further ad.
      if (!interstitial) {
        interstitial =
            network.Create(AdNetwork::Format::Interstitial, unit, self->MakeListener(index, false));
      }
      network.Load(interstitial);
      break;
    case Type::Rewarded:
      if (!rewarded) {
        rewarded =
            network.Create(AdNetwork::Format::Rewarded, unit, self->MakeListener(index, false));
      }
      network.Load(rewarded);
      break;
    case Type::ReawrdedInterstitial: {
      std::weak_ptr<engine::MainThreadQueue> queue = engine::Engine::Current().SharedQueue();
      network.LoadRewardedInterstitial(unit, [queue, index](const std::string& error) {
        if (error.empty()) return;  // the loaded ad is not kept
        if (auto target = queue.lock()) {
          target->Post([index, error] {
            if (instance_) instance_->HandleError(index, error);
          });
        }
      });
      break;
    }
  }
}

void Advertisement::Placement::Show(bool delayed, bool countLevelsToShow) {
  Advertisement* self = instance_;
  if (!self || !IsReady(delayed, countLevelsToShow)) return;
  // Set before the network is called, because the network calls Present from within its Show, and
  // Present passes this name to the overlay.
  self->current_ = placement;
  switch (type) {
    case Type::Banner:
      self->network_->Show(banner);
      break;
    case Type::Interstitial:
      self->network_->Show(interstitial);
      break;
    case Type::Rewarded:
      // Forgets the reward of the previous showing, which CheckReward would otherwise count for
      // this one too.
      earnedReward = false;
      self->network_->Show(rewarded);
      break;
    case Type::ReawrdedInterstitial:
      break;
  }
}

void Advertisement::Placement::Hide() {
  Advertisement* self = instance_;
  if (type != Type::Banner || !self || !self->network_ || !banner) return;
  self->network_->Hide(banner);
}

// ---- Network events, handed to the main thread

size_t Advertisement::IndexOf(const Placement& placement) const {
  // Works only for an element of `placements` itself; a copy of a placement would give a
  // meaningless index.
  return static_cast<size_t>(&placement - placements.data());
}

std::string Advertisement::UnitFor(const Placement& placement) const {
  // The test units are chosen by type, so in test mode all placements of one type share a unit.
  if (!isTest) return placement.androidId;
  switch (placement.type) {
    case Type::Banner:
      return testBanner;
    case Type::Interstitial:
      return testInterstitial;
    case Type::Rewarded:
      return testRewarded;
    case Type::ReawrdedInterstitial:
      return testRewardedInterstitial;
  }
  return placement.androidId;
}

AdNetwork::Listener Advertisement::MakeListener(size_t index, bool banner) {
  std::weak_ptr<engine::MainThreadQueue> queue = engine::Engine::Current().SharedQueue();
  // Runs `action` on this component in the next frame, if it still exists then.
  auto post = [queue, handle = engine::Handle<Advertisement>(this)](
                  std::function<void(Advertisement&)> action) {
    if (auto target = queue.lock()) {
      target->Post([handle, action = std::move(action)] {
        if (Advertisement* self = handle.Get()) action(*self);
      });
    }
  };
  AdNetwork::Listener listener;
  if (banner) {
    // A banner is hidden as soon as it loads, still on the network's thread. The network is
    // alive whenever it calls its listeners, and the id is set before the first load.
    auto id = std::make_shared<std::atomic<AdNetwork::AdId>>(0);
    // The holder is shared between this list and the listener: the id is known only after Create
    // returns, yet the listener must be passed to Create. It is atomic because the main thread
    // writes it and the network's thread may read it.
    bannerIds_.push_back(id);
    listener.loaded = [post, index, id, network = network_.get()] {
      network->Hide(id->load());
      post([index](Advertisement& self) { self.HandleLoaded(index); });
    };
  } else {
    listener.loaded = [post, index] {
      post([index](Advertisement& self) { self.HandleLoaded(index); });
    };
  }
  listener.failedToLoad = [post, index](const std::string& message) {
    post([index, message](Advertisement& self) { self.HandleError(index, message); });
  };
  listener.failedToShow = [post, index](const std::string& message) {
    post([index, message](Advertisement& self) {
      self.HandleError(index, message);
      // No close follows a failed show: the waiting show routine ends here.
      self.waitForShowAd_ = false;
    });
  };
  listener.opening = [post, index] {
    post([index](Advertisement& self) { self.HandleOpen(index); });
  };
  listener.closed = [post, index] {
    post([index](Advertisement& self) { self.HandleClose(index); });
  };
  listener.earnedReward = [post, index] {
    post([index](Advertisement& self) { self.HandleReward(index); });
  };
  // The currency comes by reference, so the posted action takes a copy of its own to use later.
  listener.paid = [post, index](std::int64_t micros, const std::string& currency) {
    post([index, micros, currency](Advertisement& self) {
      self.HandlePaid(index, micros, currency);
    });
  };
  return listener;
}

void Advertisement::HandleLoaded(size_t index) {
  const Placement& placement = placements[index];
  engine::Log::Info("OnAdLoaded: {0}", placement.placement);
  OnLoaded.Invoke(placement);
}

void Advertisement::HandleError(size_t index, const std::string& message) {
  const Placement& placement = placements[index];
  showAdResult_ = false;
  engine::Log::Warning("OnAdError: {0} {1}", placement.placement, message);
  OnError.Invoke(placement);
}

void Advertisement::HandleOpen(size_t index) {
  const Placement& placement = placements[index];
  // Marks the show as successful; ShowRoutine reads this after the close.
  showAdResult_ = true;
  ++opened_[static_cast<size_t>(placement.type)];
  engine::Log::Info("OnAdOpen: {0}", placement.placement);
  OnOpen.Invoke(placement);
}

void Advertisement::HandleReward(size_t index) {
  Placement& placement = placements[index];
  engine::Log::Info("OnAdReward: {0}", placement.placement);
  // Only noted here. CheckReward raises the event, so it makes no difference whether the reward
  // comes just before or shortly after the close.
  placement.earnedReward = true;
}

void Advertisement::HandleClose(size_t index) {
  const Placement& placement = placements[index];
  engine::Log::Info("OnAdClose: {0}", placement.placement);
  OnClose.Invoke(placement);
  if (placement.type == Type::Rewarded) {
    lastRewardedAdWatch = Now();
    // A check still waiting from an earlier close is stopped, so the one started here is the only
    // one pending.
    StopRoutine(CheckRewardRoutineName);
    StartRoutine(CheckReward(index), CheckRewardRoutineName);
  } else if (placement.type == Type::Interstitial) {
    lastAdWatch = Now();
  }
  // Lets ShowRoutine go on and report its result.
  waitForShowAd_ = false;
  // The shown ad is used up, so a replacement is requested now, after the watch time has been set,
  // which IsReady takes into account.
  RequestAll();
}

engine::Routine Advertisement::CheckReward(size_t index) {
  // A reward event that follows the close by 0.2 seconds is seen by this check; one that follows
  // by 0.8 comes too late, and OnRewardedFailed is raised. The network's reward delay therefore
  // has to stay below this wait.
  co_await engine::WaitForSeconds{CheckRewardDelay};
  const Placement& placement = placements[index];
  if (placement.earnedReward) {
    ++rewardedCount_;
    OnRewarded.Invoke(placement);
  } else {
    OnRewardedFailed.Invoke(placement);
  }
}

void Advertisement::HandlePaid(size_t index, std::int64_t micros, const std::string& currency) {
  const Placement& placement = placements[index];
  // Micros are millionths of the currency: 12000 become 0.012.
  const float value = static_cast<float>(micros) / 1000000.f;
  // The second sink is optional, while the report to FirebaseManager is made in either case.
  if (AnalyticsSink* second = FirebaseManager::SecondAnalytics()) {
    second->LogRevenue(static_cast<double>(value), currency, placement.androidId);
  }
  FirebaseManager::ReportRevenue(placement.androidId, static_cast<double>(value), currency);
  engine::Log::Info("AdMob Report revenue AdUnit: {0} Value: {1} Currency: {2}",
                    placement.androidId, value, currency);
}

void Advertisement::Present(AdNetwork::Format format, const std::string& /*unit*/, float seconds,
                            std::function<void(bool watched)> closed) {
  AdOverlay* view = overlay.Get();
  if (!view) {
    // Without an overlay the ad counts as closed unwatched. The callback must still be called,
    // since the close event that follows from it ends the wait in ShowRoutine.
    closed(false);
    return;
  }
  view->Open(current_, format == AdNetwork::Format::Rewarded, seconds, std::move(closed));
}

}  // namespace lightfoot
