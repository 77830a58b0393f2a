// The obstacle system's frame, its reactions to game state changes and the scroll loop. Spawning
// and child items are in ObstacleSystemSpawn.cpp, judging and the level end in
// ObstacleSystemJudge.cpp.
#include "systems/ObstacleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include "core/AnimationEvent.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "objects/Booster.h"
#include "objects/Clue.h"
#include "objects/ElevatorController.h"
#include "objects/Gift.h"
#include "objects/Key.h"
#include "objects/ObstacleController.h"
#include "objects/SceneryController.h"
#include "services/AnalyticEvents.h"

namespace lightfoot {

namespace {
// World z behind the player at which scenery goes back to its pool and at which the last
// obstacle counts as left behind for the level-end check.
constexpr float BehindPlayer = -10.f;
// Removal limit of the last obstacle alive, which stays until the level ends.
constexpr float LastObstacleDisposeDistance = -50.f;
// The next obstacle is revealed once the current one is this close (world z).
constexpr float RevealNextDistance = 1.f;

// A dead handle reads as z 0, which is not below BehindPlayer, so it cannot set off the level-end
// check in Run.
float WorldZ(const engine::Handle<ObstacleController>& controller) {
  ObstacleController* live = controller.Get();
  return live ? live->GetTransform().Position().z : 0.f;
}

// The player's transform must be alive; ScrollObstacles checks it before its loop calls this.
float PlayerZ(const Player& player) { return player.transform->Position().z; }
}  // namespace

// The handlers run whenever the game manager raises an event, not at a fixed point of Run, so they
// can change the obstacle list between frames. Each callback captures this and must be released in
// Destroy.
void ObstacleSystem::Init() {
  stateSubscription_.Subscribe(
      GameManager::OnChangeGameState,
      [this](GameState state, GameState previous) { OnChangeGameState(state, previous); });
  hitTriggerSubscription_.Subscribe(GameManager::OnHitTrigger,
                                    [this](Trigger& trigger) { OnHitTrigger(trigger); });
  timeOutSubscription_.Subscribe(GameManager::OnLevelTimeOut, [this] { OnLevelTimeOut(); });
  clueSubscription_.Subscribe(GameManager::OnHitClue, [this](Clue& clue) { OnCollectClue(clue); });
  keySubscription_.Subscribe(GameManager::OnHitKey, [this](Key& key) { OnCollectKey(key); });
  giftSubscription_.Subscribe(GameManager::OnGift, [this](Gift& gift) { OnCollectGift(gift); });
  boosterSubscription_.Subscribe(GameManager::OnBooster,
                                 [this](Booster& booster) { OnCollectBooster(booster); });
  swipeSubscription_.Subscribe(GameManager::OnSwipe,
                               [this](SwipeDirection direction) { OnSwipe(direction); });
}

void ObstacleSystem::Destroy() {
  // A subscription added in Init has to be added to this list too, or its callback stays
  // registered after Destroy.
  for (engine::Subscription* subscription :
       {&stateSubscription_, &hitTriggerSubscription_, &timeOutSubscription_, &clueSubscription_,
        &keySubscription_, &giftSubscription_, &boosterSubscription_, &swipeSubscription_}) {
    subscription->Unsubscribe();
  }
}

// ---- Helpers

float ObstacleSystem::SpeedFormula() const {
  return _gameManager->Config().GameSpeed() * _gameManager->GetLevelSpeed() *
         _runState->speedFactor;
}

std::string ObstacleSystem::LocationId() const {
  const Configuration::Location* location = _gameManager->Location();
  return location ? location->id : std::string();
}

// Returns null and leaves the entity argument unwritten when there is no player, so callers must
// test the result before using either.
Player* ObstacleSystem::FirstPlayer(ecs::Entity* entity) {
  if (playerFilter.IsEmpty()) return nullptr;
  if (entity) *entity = playerFilter.GetEntity(0);
  return &playerFilter.Get1(0);
}

engine::Transform* ObstacleSystem::Anchor(SwipeDirection direction) {
  Player* player = FirstPlayer();
  // The direction's enum value is the index, so the anchors have to be stored in SwipeDirection
  // order. A value past the end gives null.
  const auto index = static_cast<size_t>(direction);
  if (!player || index >= player->anchors.size()) return nullptr;
  return player->anchors[index].Get();
}

TimingZoneHint ObstacleSystem::HintAtPassedObstacles() {
  const Player* player = FirstPlayer();
  const auto& records = _gameManager->GetCurrentLevel().obstacles;
  // The count of passed obstacles doubles as the index of the next record: after 3 passed,
  // records[3], the fourth, supplies the hint. Past the last record there is no hint.
  const int index = player ? player->passedObstacles : 0;
  if (index < 0 || index >= static_cast<int>(records.size())) return TimingZoneHint::None;
  return records[static_cast<size_t>(index)].timingZoneHint;
}

void ObstacleSystem::SetPlayerAnimation(const std::string& animation, float speed) {
  ecs::Entity entity;
  if (!FirstPlayer(&entity)) return;
  // The animation is requested by attaching an event to the player entity, not played here;
  // without a player the request is dropped.
  GetWorld().Add<AnimationEvent>(entity, AnimationEvent{animation, speed});
}

// Searches the live list by transform identity, so an obstacle that has left the list gives null
// even if its object still exists. ControllerOf does not depend on the list.
ObstacleController* ObstacleSystem::GetObstacleController(const Obstacle& obstacle) const {
  const engine::Transform* transform = obstacle.transform.Get();
  if (!transform) return nullptr;
  for (const auto& handle : obstacles) {
    ObstacleController* controller = handle.Get();
    if (controller && &controller->GetTransform() == transform) return controller;
  }
  return nullptr;
}

ObstacleController* ObstacleSystem::ControllerOf(const Obstacle& obstacle) const {
  if (ObstacleController* own = obstacle.laserColor.Get()) return own;
  // Templates may leave the reference out: the controller sits on the obstacle object itself.
  const engine::Transform* transform = obstacle.transform.Get();
  return transform ? transform->GetObject().GetComponent<ObstacleController>() : nullptr;
}

ObjectPool::Pool* ObstacleSystem::GetPool(const std::string& key) const {
  ObjectPool* pool = _pool.get();
  return pool ? pool->GetPool(key) : nullptr;
}

void ObstacleSystem::RemoveObstacle(ecs::Entity entity, Obstacle& obstacle) {
  engine::Transform* transform = obstacle.transform.Get();
  if (ObstacleController* controller = GetObstacleController(obstacle)) {
    // The handle is taken while the controller is alive and cleared from both lists before the
    // object is destroyed. The entity goes last because the obstacle reference belongs to it;
    // callers must not touch that reference afterwards.
    const engine::Handle<ObstacleController> handle(controller);
    std::erase(obstacles, handle);
    std::erase_if(spawnedRecords_, [&](const auto& entry) { return entry.first == handle; });
  }
  if (transform) engine::Engine::Current().GetScene().Destroy(&transform->GetObject());
  GetWorld().DelEntity(entity);
}

// ---- State reactions

void ObstacleSystem::ScaleSharedSettings() {
  // Taken from the content every time, so the level-speed scaling never accumulates. A run that
  // speeds up as it goes (the endless run's speed factor) scales them too, so the distances of
  // the swipe range and the good timing window last as long at every speed.
  scaledForFactor_ = _runState->speedFactor;
  // Run compares these two remembered values with the run's current ones to notice when the
  // distances need scaling again.
  scaledForLead_ = _runState->goodWindowLead;
  sharedObstacleSettings = _gameManager->Config().sharedObstacleSettings;
  const float levelSpeed = _gameManager->GetLevelSpeed() * scaledForFactor_;
  // Only the listed distances grow with speed; selectDistance and projectorMoveSpeed keep their
  // configured values. A distance of 10 at level speed 1.2 and speed factor 1.5 becomes 18.
  for (float* value :
       {&sharedObstacleSettings.distance, &sharedObstacleSettings.enableFlamersDistance,
        &sharedObstacleSettings.tutorialDistance, &sharedObstacleSettings.minDistance,
        &sharedObstacleSettings.criticalDistance, &sharedObstacleSettings.enterDistance,
        &sharedObstacleSettings.exitDistance, &sharedObstacleSettings.slowMotionDistance}) {
    *value *= levelSpeed;
  }
  // The lead widens the good window on top of the speed scaling: a minDistance already scaled to
  // 18 becomes 19.8 with a lead of 1.1.
  sharedObstacleSettings.minDistance *= _runState->goodWindowLead;
  sharedObstacleSettings.criticalDistance *= _runState->goodWindowLead;
}

void ObstacleSystem::RefreshSettings() {
  GameManager& manager = *_gameManager;
  Configuration& config = manager.Config();
  config.SetAllObstaclesDistance();

  ScaleSharedSettings();

  ObjectPool::Pool* pool = GetPool("Props/" + LocationId());
  // The pool is filled once per change of location, not at every state change. When the new
  // location has no pool, the previous one stays current.
  if (pool && pool != currentPropsPool) {
    currentPropsPool = pool;
    pool->Fill();
    for (auto [entity, scroll] : scrollFilter) {
      // Scenery entities whose object is gone are dropped here, so later passes do not carry them
      // along.
      if (scroll.type == ComponentType::Scenery && !scroll.transform.Get()) {
        GetWorld().DelEntity(entity);
      }
    }
  }
}

// Settings are refreshed for every state, and first, because SetUpLevel below spawns obstacles and
// scenery for the level and location now current.
void ObstacleSystem::OnChangeGameState(GameState state, GameState /*previousState*/) {
  RefreshSettings();
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;

  if (state == GameState::Play) {
    showCompleteScreen = false;
    for (auto [entity, player] : playerFilter) player.isInSwipeRange = false;
    // This flag also lets LevelScrollSystem move the corridor.
    run.isRunning = true;
    if (manager.IsGiftLevel()) AnalyticEvents::ReportEvent("bonuslvl_open");
    return;
  }

  // The booster rules (money count, last booster) hold within one run of a level.
  spawnedBoosters.clear();
  lastAddedBooster.Reset();
  spawnedBoosterTypes_.clear();
  lastAddedBoosterType_.reset();
  if (state == GameState::LevelFailed) {
    // Level() counts from zero, while the report counts from one.
    AnalyticEvents::ReportEvent("level_fail", {{"level", manager.Level() + 1}});
  } else if (state == GameState::Start) {
    SetUpLevel();
  }
}

void ObstacleSystem::SetUpLevel() {
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  Configuration& config = manager.Config();
  engine::Scene& scene = engine::Engine::Current().GetScene();

  // The elevator is hidden, not destroyed, so the handle stays usable.
  if (ElevatorController* lift = elevator.Get()) lift->GetObject().SetActive(false);
  speedByLevel = SpeedFormula();
  // A freeze left over from a death in front of an obstacle would hold the new level's
  // obstacles until a swipe that the first obstacle may never allow.
  run.IsNearToPlayer = false;
  giftReward = 0;
  manager.CollectedKeys = 0;
  rewardMultiplier = config.obstacleRewardByLevel.Evaluate(static_cast<float>(manager.Level()));
  SetTimimgZone(nullptr, TimingZoneHint::None);

  // RemoveObstacle also takes each controller out of the list, so the loop after this one is left
  // with those that no entity led to.
  for (auto [entity, obstacle] : obstacleFilter) RemoveObstacle(entity, obstacle);
  // Obstacles spawned since the last frame have no entity yet; they go as well.
  for (const auto& handle : obstacles) {
    if (ObstacleController* controller = handle.Get()) scene.Destroy(&controller->GetObject());
  }
  obstacles.clear();
  spawnedRecords_.clear();

  // Index of the next level record to spawn. The first obstacle is placed here, ahead of play, and
  // Run continues from index 1. On a gift level nothing is placed and the index stays 0, so Run
  // starts with the first record.
  spawnObstacle = 0;
  distance = 0.f;
  if (!manager.IsGiftLevel()) {
    Configuration::Level& level = manager.GetCurrentLevel();
    if (!level.obstacles.empty()) {
      if (ObstacleController* first = SpawnObstacle(level.obstacles.front())) {
        first->Show(true);
        obstacles.emplace_back(first);
      }
      // Advances even when the spawn gave nothing, so a record that fails is skipped, not tried
      // again in play.
      spawnObstacle = 1;
    }
  }

  spawnScenery.Reset();
  // Old scenery is switched off before new pieces are requested, so the level starts with its own
  // set and not with leftovers from the last one.
  for (auto [entity, scroll] : scrollFilter) {
    if (scroll.type != ComponentType::Scenery) continue;
    if (engine::Transform* transform = scroll.transform.Get()) {
      transform->GetObject().SetActive(false);
    }
  }
  for (int i = 0; i < config.sceneryPerLevel; ++i) SpawnScenery();
}

// ---- The frame

void ObstacleSystem::Run() {
  // The order of a frame: prune dead handles, rescale if needed, spawn or check the level end,
  // recycle scenery, update child items, scroll, then look at the elevator. Pruning comes first
  // because later steps read the front and back of the list.
  GameManager& manager = *_gameManager;
  // A controller destroyed from outside (a scene teardown) leaves the list.
  std::erase_if(obstacles, [](const auto& handle) { return !handle.Get(); });
  std::erase_if(spawnedRecords_, [](const auto& entry) { return !entry.first.Get(); });

  // An exact comparison is enough, since the remembered values are plain copies: any difference
  // means the run changed them.
  if (_runState->speedFactor != scaledForFactor_ || _runState->goodWindowLead != scaledForLead_) {
    ScaleSharedSettings();
  }
  if (manager.State() == GameState::Play) {
    Configuration::Level& level = manager.GetCurrentLevel();
    const int count = static_cast<int>(level.obstacles.size());
    // At most one obstacle is spawned per frame, and only while fewer than obstaclesPoolCount are
    // alive. With 12 records and a limit of 5, the sixth waits until one of the first five is
    // removed.
    if (spawnObstacle < count && static_cast<int>(obstacles.size()) < obstaclesPoolCount) {
      ObstacleController* spawned =
          SpawnObstacle(level.obstacles[static_cast<size_t>(spawnObstacle)]);
      if (spawned) obstacles.emplace_back(spawned);
      ++spawnObstacle;
    } else {
      if (spawnObstacle >= count && manager.Config().endLevelWithElevator) PlaceElevator();
      // Happens once per level, in the first play frame that spawns nothing, so the first batch is
      // already in place when the front obstacle is shown and gets its timing zone. The Start
      // state arms it again.
      if (!isStarted) {
        isStarted = true;
        if (!obstacles.empty()) {
          ObstacleController& first = *obstacles.front().Get();
          first.Show(true);
          SetTimimgZone(&first.GetTransform(), HintAtPassedObstacles());
        }
      }
    }
    // The back of the list is the obstacle spawned last. Once it is more than 10 units behind the
    // origin, CheckLevelEnd may return false, and then scenery, child items, scrolling and the
    // elevator are all skipped for this frame.
    if (!obstacles.empty() && WorldZ(obstacles.back()) < BehindPlayer) {
      if (Player* player = FirstPlayer(); player && !CheckLevelEnd(*player)) return;
    }
  } else if (manager.State() == GameState::Start) {
    isStarted = false;
    // Repeated in every frame spent in Start, so the counters and the delay are at their initial
    // values when play begins.
    failedDelayTime = failedDelay;
    for (auto [entity, player] : playerFilter) {
      player.passedObstacles = 0;
      player.collectedClues = 0;
      player.collectedKeys = 0;
    }
  }

  for (auto [entity, scroll] : scrollFilter) {
    if (scroll.type != ComponentType::Scenery) continue;
    engine::Transform* transform = scroll.transform.Get();
    if (!transform) {
      // Without the ActiveSelf test below, a piece already resting in the pool behind the player
      // would ask for a replacement in every frame.
      GetWorld().DelEntity(entity);
    } else if (transform->GetObject().ActiveSelf() && transform->Position().z <= BehindPlayer) {
      transform->GetObject().SetActive(false);
      SpawnScenery();
    }
  }

  UpdateChildItems();
  ScrollObstacles();
  CheckElevatorArrival();
}

void ObstacleSystem::ScrollObstacles() {
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  // While the freeze in front of an obstacle lasts, the speed is 0 and the obstacles hold their
  // place. It is set before the state check, so it stays current in Start and LevelFailed, where
  // nothing moves.
  speedByLevel = run.IsNearToPlayer ? 0.f : SpeedFormula();
  const GameState state = manager.State();
  if (state == GameState::Start || state == GameState::LevelFailed) return;

  Player* player = FirstPlayer();
  if (!player || !player->transform.Get()) return;
  const float dt = engine::Time::DeltaTime();
  // Signed and taken once, before this frame's move, so it turns negative when the front obstacle
  // has gone by. The distance inside the loop is absolute and belongs to the obstacle being
  // handled.
  if (!obstacles.empty()) distanceToFirstObstacle = WorldZ(obstacles.front()) - PlayerZ(*player);

  const Configuration::Obstacle::Settings& settings = sharedObstacleSettings;
  bool projectorMoved = false;
  for (auto [entity, obstacle] : obstacleFilter) {
    engine::Transform* transform = obstacle.transform.Get();
    if (!transform) continue;
    transform->Translate(glm::vec3(0.f, 0.f, -speedByLevel * dt));
    const float z = transform->Position().z;
    // Being absolute, this grows again behind the player: z 5 and z -5 both give 5 for a player at
    // 0. Steps that must tell ahead from behind therefore compare z or the passed flag as well.
    distanceToObstacle = std::abs(PlayerZ(*player) - z);
    const float d = distanceToObstacle;
    if (!obstacles.empty()) {
      // Both flags judge the front obstacle, whichever one the loop is at.
      isMinDistance = distanceToFirstObstacle <= settings.minDistance;
      isCriticalDistance = distanceToFirstObstacle <= settings.criticalDistance;
    }

    OpenSelectionWindow(obstacle, d);
    OpenSlowMotionWindow(*player, obstacle, d, z, projectorMoved);
    OpenFlamersWindow(obstacle, d);
    RaisePassEvents(*player, obstacle, d, z);

    if (z <= RevealNextDistance && obstacles.size() > 1) {
      // The condition holds in each frame until this obstacle is removed, so the next one is shown
      // and its zone set repeatedly, and the hint is looked up afresh each time.
      if (ObstacleController* next = obstacles[1].Get()) {
        next->Show(true);
        SetTimimgZone(&next->GetTransform(), HintAtPassedObstacles());
      }
    }

    // A lone obstacle is kept until -50 because Run needs it in the list, below -10, to check the
    // level end. At 20 units per second that leaves 2 seconds for the check.
    const float limit =
        obstacleFilter.Count() > 1 ? disposeObstacleDistance : LastObstacleDisposeDistance;
    if (z <= limit) {
      // The timing zone is detached before its obstacle is destroyed.
      SetTimimgZone(nullptr, TimingZoneHint::None);
      RemoveObstacle(entity, obstacle);
    }

    SetSnapPath();
  }
}

void ObstacleSystem::OpenSelectionWindow(Obstacle& obstacle, float d) {
  // Selection feeds the swipe helper.
  if (obstacle.selected || d > sharedObstacleSettings.selectDistance) return;
  // The moves are published in the shared run state, so the obstacle selected last replaces the
  // hints of the one before.
  RunState& run = *_runState;
  obstacle.selected = true;
  run.importantMove = obstacle.importantMove;
  run.correctMoves = obstacle.helperMoves;
}

void ObstacleSystem::OpenSlowMotionWindow(Player& player, Obstacle& obstacle, float d, float z,
                                          bool& projectorMoved) {
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  const Configuration::Obstacle::Settings& settings = sharedObstacleSettings;
  // Opens at slowMotionDistance, closes slowMotionRange nearer.
  if (!obstacle.slowMotion && !run.isMakingTrick && d <= settings.slowMotionDistance &&
      z > PlayerZ(player)) {
    // This flag is never lowered here, so an obstacle opens slow motion once and cannot reopen it
    // after the line below has closed it.
    obstacle.slowMotion = true;
    run.isSlowMotion = true;
  }
  // With a slowMotionDistance of 12 and a range of 4, slow motion opens at 12 and closes at 8. The
  // freeze below needs it still open, so this test has to come first.
  if (d <= settings.slowMotionDistance - slowMotionRange) run.isSlowMotion = false;
  if (d <= NearToPlayerDistance && run.isSlowMotion && run.obstaclesWait &&
      obstacle.type != ObstacleType::Destructible && !manager.IsGiftLevel()) {
    // The scroll speed for this frame is already fixed, so obstacles stop from the next call of
    // ScrollObstacles on.
    run.IsNearToPlayer = true;
    if (ObstacleController* controller = GetObstacleController(obstacle)) {
      projector = controller->projector;
    }
  }
  // Once per frame, not once per obstacle: the projector sinks at projectorMoveSpeed.
  if (run.IsNearToPlayer && !projectorMoved) {
    projectorMoved = true;
    if (engine::SceneObject* sinking = projector.Get()) {
      sinking->GetTransform().Translate(
          glm::vec3(0.f, -settings.projectorMoveSpeed * engine::Time::DeltaTime(), 0.f));
    }
  }
  // Raised here and not lowered when slow motion closes; entering Play clears it.
  if (run.isSlowMotion && !player.isInSwipeRange) player.isInSwipeRange = true;
}

void ObstacleSystem::OpenFlamersWindow(Obstacle& obstacle, float d) {
  // The offset shifts the start for a single obstacle and is added after the speed scaling: a
  // scaled distance of 20 and an offset of 3 light the flames at 23.
  if (obstacle.enableFlamers ||
      d > sharedObstacleSettings.enableFlamersDistance + obstacle.enableFlamersOffset) {
    return;
  }
  obstacle.enableFlamers = true;
  if (ObstacleController* controller = ControllerOf(obstacle)) {
    // The timer and state are reset with the switch, so the controller begins its flame cycle from
    // the start.
    controller->enableFlamers = true;
    controller->changeFlamersState = false;
    controller->changeFlamersStateTime = 0.f;
  }
}

void ObstacleSystem::RaisePassEvents(Player& player, Obstacle& obstacle, float d, float z) {
  const Configuration::Obstacle::Settings& settings = sharedObstacleSettings;
  // Entering, passing and leaving: at most one of them per obstacle and frame.
  if (!obstacle.enter && d <= settings.tutorialDistance) {
    // The tutorial and the plain entry share this flag, so an obstacle gets one or the other. With
    // a tutorialDistance of 10 and an enterDistance of 6, reaching 9 raises the tutorial and the
    // entry branch no longer applies.
    obstacle.enter = true;
    OnObstacleTutorial(player, obstacle);
  } else if (!obstacle.enter && d <= settings.enterDistance) {
    obstacle.enter = true;
    DisableTimingZone();
  } else if (!obstacle.passed && z <= PlayerZ(player)) {
    obstacle.passed = true;
    OnPassedObstacle(player, obstacle);
  } else if (!obstacle.exit && obstacle.passed && d >= settings.exitDistance) {
    // The passed flag is essential: the distance is absolute, so an obstacle still far ahead would
    // also satisfy exitDistance.
    obstacle.exit = true;
    ReportObstaclePlayability(obstacle, true);
  }
}

void ObstacleSystem::SetSnapPath() {
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  const engine::Transform* target = manager.SnapMoveTarget();
  if (!target) return;
  const float span = 2.f * sharedObstacleSettings.tutorialDistance;
  // Guards the division; the path then keeps its last value, as it does when there is no target.
  if (span == 0.f) return;
  // Progress runs from 0 at a target z of span to 1 at z 0. A tutorialDistance of 5 gives a span
  // of 10, so a target at 2.5 yields 0.75. The result is not clamped: a target beyond the span
  // gives a negative value, one behind the origin more than 1.
  run.pathToAnchor = (span - target->Position().z) / span;
}

}  // namespace lightfoot
