#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ClassEvent.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Subscription.h"
#include "engine/Transform.h"

#include "ecs/Entity.h"
#include "ecs/FilterField.h"
#include "ecs/Inject.h"
#include "ecs/System.h"

#include "content/Configuration.h"
#include "content/SwipeDirection.h"
#include "core/GameState.h"
#include "core/LevelScroll.h"
#include "core/Obstacle.h"
#include "core/Player.h"
#include "core/TimingZone.h"
#include "objects/Booster.h"
#include "objects/ObjectPool.h"
#include "objects/Trigger.h"

namespace lightfoot {

class Clue;
class ElevatorController;
class GameData;
class GameManager;
class Gift;
class Key;
class ObstacleController;
class RunState;
class SceneryController;
class SoundManager;
class UIManager;

// Fifth run-system and the heart of play. Turns the current level's obstacle records into
// obstacles in the corridor (two alive ahead of the player), places their clue letters, keys,
// gifts and boosters, moves them towards the player, reveals them one by one with the timing-zone
// marker, lines the corridor with pooled scenery, judges swipes and hazard contacts, counts the
// pickups and ends the level at the elevator with the clue check and the reward.
//
// Frame work (Run): spawn / reveal / level end in Play, run flags reset in Start, scenery
// recycling, child items, the scroll loop, the elevator arrival. The event handlers run inside
// the callers: OnSwipe inside the player movement's Run (earlier in the same frame),
// OnHitTrigger and the pickups inside the engine's contact calls, OnChangeGameState inside
// GameManager::SetState (while State() still reads the previous state).
class ObstacleSystem final : public ecs::InitSystem,
                             public ecs::RunSystem,
                             public ecs::DestroySystem {
 public:
  // Raised for every correct swipe once it is judged: at the right moment (goodTiming), or at
  // the last moment with the obstacle already close (nearMiss). The look flashes and shakes.
  static inline engine::ClassEvent<bool, bool> OnJudgedSwipe;  // goodTiming, nearMiss

  // Subscribes to the game manager's state, hazard, pickup, time-out and swipe events.
  void Init() override;
  void Run() override;
  // Removes the subscriptions (the events are class-level and outlive the world).
  void Destroy() override;

  // --- Spawning and scrolling
  // Creates one obstacle from a level record, with its projector, colours, clue letter, key and
  // (on a gift level) gifts. `preview` is not used.
  ObstacleController* SpawnObstacle(const Configuration::Obstacle& obstacle, bool preview = false);
  void SpawnScenery();
  void ScrollObstacles();
  // Places the timing-zone marker tutorialDistance in front of `parent` (none hides and detaches
  // it) and shows the colours of `hint`.
  void SetTimimgZone(engine::Transform* parent, TimingZoneHint hint);
  // pathToAnchor of the game manager from the snap move target's z: 0 two tutorial distances
  // ahead, 1 at z = 0.
  void SetSnapPath();
  ObstacleController* GetObstacleController(const Obstacle& obstacle) const;
  ObjectPool::Pool* GetPool(const std::string& key) const;
  // The obstacle's own controller (`laserColor`, or the one on the obstacle object when the
  // template leaves that empty).
  ObstacleController* ControllerOf(const Obstacle& obstacle) const;
  void UpdateChildItems();

  // --- Judging and level end
  void OnChangeGameState(GameState state, GameState previousState);
  void OnSwipe(SwipeDirection direction);
  void OnHitTrigger(Trigger& trigger);
  void OnCollectClue(Clue& clue);
  void OnCollectKey(Key& key);
  void OnCollectGift(Gift& gift);
  void OnCollectBooster(Booster& booster);
  void OnLevelTimeOut();
  void OnObstacleTutorial(Player& player, Obstacle& obstacle);
  void DisableTimingZone();
  void OnPassedObstacle(Player& player, Obstacle& obstacle);
  void ReportObstaclePlayability(const Obstacle& obstacle, bool success);
  void CheckTutorial();
  bool IsCorrectMove(SwipeDirection move) const;
  static std::string GetObstaclePrefix(const Obstacle& obstacle);
  void LevelCompleteSound();

 private:
  ecs::FilterField<Player> playerFilter{this};
  ecs::FilterField<Obstacle> obstacleFilter{this};
  ecs::FilterField<TimingZone> timingZoneFilter{this};
  ecs::FilterField<LevelScroll> scrollFilter{this};
  ecs::Inject<GameData> _gameData{this};
  ecs::Inject<GameManager> _gameManager{this};
  ecs::Inject<RunState> _runState{this};
  ecs::Inject<SoundManager> _soundManager{this};
  ecs::Inject<UIManager> _ui{this};
  ecs::Inject<ObjectPool> _pool{this};

 public:
  int obstaclesPoolCount = 2;            // obstacles kept spawned
  float disposeObstacleDistance = -5.f;  // z of removal while another obstacle exists
  float slowMotionRange = 7.f;           // how far before the obstacle slow motion ends again
  // Within this distance an obstacle freezes in front of the player while slow motion is on.
  static constexpr float NearToPlayerDistance = 10.f;
  // Spawned obstacles in spawn order; the first is the next one to reach the player.
  std::vector<engine::Handle<ObstacleController>> obstacles;
  int spawnObstacle = 0;     // index in the level of the next record to spawn
  float distance = 0.f;      // z at which the last obstacle was created
  float speedByLevel = 0.f;  // current obstacle speed; 0 while the near-to-player freeze holds
  Obstacle currentObstacle;  // the obstacle swipes are judged against
  Configuration::Obstacle::Settings sharedObstacleSettings;  // scaled by the level speed
  bool isMinDistance = false;
  bool isCriticalDistance = false;
  float failedDelay = 1.f;
  float failedDelayTime = 0.f;
  engine::Handle<Clue> tutorialClue;
  bool isStarted = false;  // the first obstacle of the run has been revealed
  int giftReward = 0;      // coins collected from gifts in this level
  bool timingZoneEnabled = false;
  float rewardMultiplier = 0.f;
  float obstaclesReward = 0.f;
  float cluesReward = 0.f;
  float spawnSceneryPosition = 0.f;
  engine::Handle<SceneryController> spawnScenery;
  ObjectPool::Pool* currentPropsPool = nullptr;  // owned by the object pool
  engine::Handle<ElevatorController> elevator;
  float distanceToElevator = 45.f;
  engine::Handle<Gift> finalGift;
  bool showCompleteScreen = false;
  engine::Handle<engine::SceneObject> projector;
  std::vector<engine::Handle<Booster>> spawnedBoosters;
  engine::Handle<Booster> lastAddedBooster;
  float distanceToObstacle = 0.f;
  float distanceToFirstObstacle = 0.f;

 private:
  void RefreshSettings();
  // sharedObstacleSettings from the content, scaled by the level speed and the run's factor.
  void ScaleSharedSettings();
  void SetUpLevel();
  // The steps of SpawnObstacle. PlaceObstacle copies the record's template to its place in the
  // corridor; null when the template is missing or has no controller (the copy is destroyed).
  ObstacleController* PlaceObstacle(const Configuration::Obstacle& obstacle);
  void AddProjector(ObstacleController& controller);
  void SetLaserColors(ObstacleController& controller, const Configuration::Obstacle& obstacle);
  void SetWallMaterial(ObstacleController& controller);
  void AddClue(ObstacleController& controller);
  void AddKey(ObstacleController& controller, const Configuration::Obstacle& obstacle);
  void AddGifts(ObstacleController& controller);
  // The windows ScrollObstacles opens as an obstacle nears (d: its distance to the player), and
  // the entering, passing and leaving events it raises.
  void OpenSelectionWindow(Obstacle& obstacle, float d);
  void OpenSlowMotionWindow(Player& player, Obstacle& obstacle, float d, float z,
                            bool& projectorMoved);
  void OpenFlamersWindow(Obstacle& obstacle, float d);
  void RaisePassEvents(Player& player, Obstacle& obstacle, float d, float z);
  void RemoveObstacle(ecs::Entity entity, Obstacle& obstacle);
  void PlaceElevator();
  // False when the frame's Run ends here.
  bool CheckLevelEnd(Player& player);
  void CheckElevatorArrival();
  void PlaceBooster(Obstacle& obstacle, ObstacleController& controller,
                    const std::vector<SwipeDirection>& occupied);
  void HitHazard(Trigger& trigger);
  void DeathSteps(Trigger::Type type);
  void SetPlayerAnimation(const std::string& animation, float speed);
  TimingZoneHint HintAtPassedObstacles();
  Player* FirstPlayer(ecs::Entity* entity = nullptr);
  engine::Transform* Anchor(SwipeDirection direction);
  float SpeedFormula() const;
  std::string LocationId() const;
  // The level record an obstacle was spawned from (the controller holds a copy of it).
  Configuration::Obstacle* RecordOf(const ObstacleController& controller);

  // The types of spawnedBoosters and lastAddedBooster: the rules count boosters of obstacles
  // already removed too, whose components are gone.
  float scaledForFactor_ = 1.f;  // the run's speed factor the settings were scaled for
  float scaledForLead_ = 1.f;    // and its good window's lead
  std::vector<Booster::Type> spawnedBoosterTypes_;
  std::optional<Booster::Type> lastAddedBoosterType_;
  // Spawned controllers with the index of their record in the current level.
  std::vector<std::pair<engine::Handle<ObstacleController>, int>> spawnedRecords_;
  engine::Subscription stateSubscription_;
  engine::Subscription hitTriggerSubscription_;
  engine::Subscription timeOutSubscription_;
  engine::Subscription clueSubscription_;
  engine::Subscription keySubscription_;
  engine::Subscription giftSubscription_;
  engine::Subscription boosterSubscription_;
  engine::Subscription swipeSubscription_;
};

}  // namespace lightfoot
