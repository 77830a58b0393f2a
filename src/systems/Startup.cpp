/*
 * Builds the game's ECS world and services in one coroutine, then drives the run-systems every
 * frame until the object is destroyed. OnCreate starts the coroutine; until its initial wait ends
 * there is no system group, so OnFrame has nothing to run. The order inside it matters: systems
 * are injected and initialized before the managers, and the Start state is set only after the
 * managers are ready. Remote configuration can arrive before or after that point and is written
 * straight into the game manager's configuration, which the systems read while playing.
 */
#include "systems/Startup.h"

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Remap.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"

#include "ecs/scene/ConvertToEntity.h"

#include "core/AnimationEvent.h"
#include "core/ConnectionCheck.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "objects/ContactEffects.h"
#include "objects/ObjectPool.h"
#include "save/GameData.h"
#include "services/AnalyticEvents.h"
#include "services/FirebaseManager.h"
#include "services/SoundManager.h"
#include "systems/RunSystems.h"
#include "ui/UIManager.h"

namespace lightfoot {

namespace {
// Spells the flags with a capital letter in the report, where fmt alone would print "true" and
// "false".
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

// The subscriptions and started_ keep their defaults, so a copy has to run its own start sequence.
// A handle added to the class must be added here and in RemapHandles.
Startup::Startup(const Startup& other)
    : ComponentOf<Startup>(other),
      splash(other.splash),
      ui(other.ui),
      gameData(other.gameData),
      gameManager(other.gameManager),
      soundManager(other.soundManager),
      analyticEvents(other.analyticEvents),
      pool(other.pool),
      firebase(other.firebase),
      runState(other.runState),
      applyEarlierFetch(other.applyEarlierFetch) {}

void Startup::RemapHandles(const engine::RemapTable& table) {
  table.Remap(splash);
  table.Remap(ui);
  table.Remap(gameData);
  table.Remap(gameManager);
  table.Remap(soundManager);
  table.Remap(analyticEvents);
  table.Remap(pool);
  table.Remap(firebase);
  table.Remap(runState);
}

void Startup::OnCreate() { StartRoutine(StartSequence(), "StartSequence"); }

engine::Routine Startup::StartSequence() {
  co_await engine::WaitForSeconds{0.1f};
  engine::App::SetTargetFrameRate(60);
  pool->Init();
  world = std::make_unique<ecs::World>();
  // The group refers to the world, so the world is created first and has to outlive it.
  updateSystems = std::make_unique<ecs::Systems>(*world);
  // The conversion runs first, so objects that started are entities before any system looks.
  updateSystems->Add<ecs::SceneConversionSystem>();
  updateSystems->Inject(gameData.Get())
      .Inject(pool.Get())
      .Inject(ui.Get())
      .Inject(gameManager.Get())
      .Inject(soundManager.Get())
      .Inject(runState.Get());
  AddRunSystems(*updateSystems);
  updateSystems->OneFrame<AnimationEvent>();
  // Systems subscribe to state changes in their Init, so this has to precede the SetState call
  // below.
  updateSystems->Init();

  firebase->Initialize();
  analyticEvents->Initialize();
  // The callback captures the handle rather than this object and looks the manager up on each
  // call, giving 0 once it is gone.
  Advertisement::Initialize(gameManager.Get(), [manager = gameManager] {
    const GameManager* live = manager.Get();
    return live ? live->CompletedLevelsCount() : 0;
  });
  openSubscription_.Subscribe(
      Advertisement::OnOpen,
      [this](const Advertisement::Placement& placement) { OnAdvertisementOpen(placement); });
  fetchSubscription_.Subscribe(FirebaseManager::OnFetch, [this] { ApplyRemoteConfig(); });
  // Checked after subscribing, and before the managers below receive the configuration, so they
  // start with the values already applied.
  if (applyEarlierFetch && FirebaseManager::IsFetchedRemoteConfig()) ApplyRemoteConfig();

  gameData->Initialize(gameManager->Config());
  ui->Initialize(gameData.Get(), gameManager.Get(), soundManager.Get());
  gameManager->Initialize(gameData.Get());
  SubscribeContactEffects(*gameManager);
  soundManager->Initialize();
  gameManager->SetState(GameState::Start);
  if (engine::Animation* animation = splash.Get()) animation->Play();
  started_ = true;
  co_await engine::NextFrame{};
}

void Startup::OnFrame() {
  // A held (paused) game runs no play logic: no swipe is read, nothing moves or is judged.
  if (updateSystems && !engine::Time::IsHeld()) updateSystems->Run();
}

void Startup::OnDestroy() { Teardown(); }

// The subscriptions go first because their callbacks capture this object. The systems are then
// destroyed while their world still exists. The null checks cover destruction during the initial
// wait, when neither has been built.
void Startup::Teardown() {
  fetchSubscription_.Unsubscribe();
  openSubscription_.Unsubscribe();
  if (updateSystems) {
    updateSystems->Destroy();
    updateSystems.reset();
  }
  if (world) world->Destroy();
  world.reset();
}

void Startup::OnAppFocus(bool focus) {
  if (!AnalyticEvents::IsInitialized()) return;
  AnalyticEvents::ReportEvent(focus ? "foregroup_app" : "background_app");
}

void Startup::ApplyRemoteConfig() {
  const bool timeout10 = FirebaseManager::GetRemoteConfigBoolean("Timeout_10sec");
  const bool timeout30 = FirebaseManager::GetRemoteConfigBoolean("Timeout_30sec");
  const bool timeout45 = FirebaseManager::GetRemoteConfigBoolean("Timeout_45sec");
  const bool timeout60 = FirebaseManager::GetRemoteConfigBoolean("Timeout_60sec");
  // The longest enabled timeout wins: with the 10 and 45 second flags both set, the delay becomes
  // 45. With none set, the current delay stays.
  if (timeout10 || timeout30 || timeout45 || timeout60) {
    Advertisement::interstitialDelay = timeout60   ? 60.f
                                       : timeout45 ? 45.f
                                       : timeout30 ? 30.f
                                                   : 10.f;
  }

  GameManager& manager = *gameManager;
  Configuration& config = manager.Config();
  const bool extendedTutorial = FirebaseManager::GetRemoteConfigBoolean("Tutorial_v1_update");
  // The first two levels of the second location; content with fewer has nothing to switch.
  if (config.locations.size() > 1) {
    auto& levels = config.locations[1].levels;
    for (size_t level = 0; level < 2 && level < levels.size(); ++level) {
      if (!levels[level].obstacles.empty())
        levels[level].obstacles.back().tutorial = extendedTutorial;
    }
  }
  const bool internetRequired = FirebaseManager::GetRemoteConfigBoolean("no_internet");
  if (ConnectionCheck* check = manager.connectionCheck.Get()) {
    check->internetRequired = internetRequired;
  }
  const bool slowmo = FirebaseManager::GetRemoteConfigBoolean("slowmo");
  config.slowmotion = slowmo;
  const bool noPriorJumps = FirebaseManager::GetRemoteConfigBoolean("no_prior_jumps");
  // The flag is inverted: when it is true, AcceptsSwipe rejects swipes made outside the swipe
  // range.
  config.allowJumpOutOfRange = !noPriorJumps;
  const int swipeHelper = FirebaseManager::GetRemoteConfigInteger("swipe_helper");
  // Compared with a roll from 0 to 100: a value of 30 lets the helper act on 31 of 101 rolls, 100
  // on every roll, and a negative value on none.
  config.correctSwipeChance = swipeHelper;

  std::string report;
  report += fmt::format(" interstitial_delay: {0} |", Advertisement::interstitialDelay);
  report += fmt::format(" extended_tutorial: {0} |", BoolText(extendedTutorial));
  report += fmt::format(" internet_required: {0} |", BoolText(internetRequired));
  report += fmt::format(" slowmo: {0} |", BoolText(slowmo));
  report += fmt::format(" no_prior_jumps: {0} |", BoolText(noPriorJumps));
  report += fmt::format(" swipe_helper: {0} |", swipeHelper);
  FirebaseManager::SetCustomKey("remote_config", report);
  engine::Log::Info("Remote config: {0}", report);
}

void Startup::OnAdvertisementOpen(const Advertisement::Placement& placement) {
  if (placement.type != Advertisement::Placement::Type::Interstitial) return;
  GameManager& manager = *gameManager;
  if (placement.placement == "Interstitial_restart") {
    // The id is empty when no location is set. The level is sent one higher than stored, so level
    // 0 is reported as 1.
    const std::string location = manager.Location() ? manager.Location()->id : std::string();
    AnalyticEvents::ReportEvent("restart_interstitial",
                                {{"location", location}, {"level", manager.Level() + 1}});
  } else {
    AnalyticEvents::ReportEvent("Interstitial", {{"level", manager.Level() + 1}});
  }
}

}  // namespace lightfoot
