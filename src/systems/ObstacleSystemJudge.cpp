// The obstacle system's referee half: swipes against the current obstacle, the timing-zone
// marker, the tutorial pause, passing and leaving obstacles with their analytics, hazard
// contacts, pickups, and the end of the level at the elevator with the clue check and the reward.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TemplateStore.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/animation/DestructionBomb.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include "core/GameManager.h"
#include "core/RunState.h"
#include "objects/Booster.h"
#include "objects/CameraDeathRenderer.h"
#include "objects/Clue.h"
#include "objects/DestructibleDebris.h"
#include "objects/DestructibleObject.h"
#include "objects/ElevatorController.h"
#include "objects/Gift.h"
#include "objects/Key.h"
#include "objects/ObstacleController.h"
#include "save/GameData.h"
#include "services/AnalyticEvents.h"
#include "services/SoundManager.h"
#include "systems/ObstacleSystem.h"
#include "ui/GameScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"
#include "util/Saturating.h"
#include "util/StringTable.h"
#include "util/Strings.h"

namespace lightfoot {

namespace {
// Sound numbers of the sound manager's list.
constexpr int LaserDeathSound = 2;
constexpr int FlamerDeathSound = 3;
constexpr int PoisonDeathSound = 4;
constexpr int LevelCompleteSoundNumber = 5;
// The doors close when the elevator is this many seconds of travel away (2 × 0.525 s).
constexpr float DoorsCloseTravelTime = 2.f * 0.525f;
// The level timer is held here while the player still runs to the elevator.
constexpr float HeldLevelTime = 0.1f;

// Only the name is filled in; without a location the material stays as default-constructed.
engine::Material WallMaterial(const Configuration::Location* location) {
  engine::Material material;
  if (location) material.name = location->destructibleWallMaterial.name;
  return material;
}

// A missing UI manager also yields null, so callers need to test just the one returned pointer.
template <typename Screen>
Screen* FindScreen(UIManager* ui) {
  return ui ? ui->GetScreen<Screen>() : nullptr;
}
}  // namespace

// ---- Swipes

bool ObstacleSystem::IsCorrectMove(SwipeDirection move) const {
  // An obstacle with an empty move list accepts no swipe, so every direction counts as wrong
  // there.
  const auto& moves = currentObstacle.moves;
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

// Runs in a fixed order: aim the snap target, release slow motion, settle the tutorial, then
// score. The tutorial step comes before the scoring because it can clear isTutorial, and the
// praise, the event and the floating message all read that flag.
void ObstacleSystem::OnSwipe(SwipeDirection direction) {
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  const float tutorialDistance = sharedObstacleSettings.tutorialDistance;
  if (engine::Transform* target = manager.SnapMoveTarget()) {
    const engine::Transform* current = currentObstacle.transform.Get();
    // The target lies one tutorialDistance beyond the current obstacle, or two from the origin
    // when there is none. With a tutorialDistance of 4, an obstacle at z 6 gives 10 and no
    // obstacle gives 8. SetSnapPath measures from this z, so it has to follow SetPosition.
    const float z = current ? current->Position().z + tutorialDistance : 2.f * tutorialDistance;
    target->SetPosition(glm::vec3(0.f, 0.f, z));
    SetSnapPath();
  }
  // The animation system picks this up once pathToAnchor reaches 1 and then returns the character
  // to Run.
  run.resetSnap = true;
  run.isSlowMotion = false;
  run.IsNearToPlayer = false;

  const bool correct = IsCorrectMove(direction);
  // During a tutorial the right move for the obstacle is not enough: it must also be the
  // prescribed one, otherwise the time scale stays as it is.
  if (correct && (run.tutorialMove == SwipeDirection::None || run.tutorialMove == direction)) {
    engine::Time::SetTimeScale(1.f);
  }
  if (Clue* clue = tutorialClue.Get()) clue->ShowTutorial(false);
  // Only the prescribed direction ends the tutorial. With the flag cleared here, this same swipe
  // can still be praised below if its timing is good.
  if (direction == run.tutorialMove) {
    run.isTutorial = false;
    if (GameScreen* screen = FindScreen<GameScreen>(_ui.get())) screen->CloseTutorial();
  }
  // The good window opens at the minimum distance and closes again at the critical one, so the two
  // arguments of OnJudgedSwipe are never both true.
  const bool goodTiming = isMinDistance && !isCriticalDistance;
  if (correct) {
    run.correctSwipes = SaturatingAdd(run.correctSwipes, 1);
    if (goodTiming && !run.isTutorial) run.praisedSwipes = SaturatingAdd(run.praisedSwipes, 1);
    OnJudgedSwipe.Invoke(goodTiming && !run.isTutorial, isCriticalDistance);
  }
  if (!run.isTutorial && goodTiming && correct) {
    const auto& messages = manager.Config().floatingMessages;
    // The random index below has no valid value for an empty list, hence this check. The upper
    // bound of Range is left out, so three messages give index 0, 1 or 2.
    if (!messages.empty()) {
      const std::string text = UpperText(Strings::OfContent(
          messages[static_cast<size_t>(Extensions::Range(0, static_cast<int>(messages.size())))]));
      if (GameScreen* screen = FindScreen<GameScreen>(_ui.get())) screen->ShowFloatingMessage(text);
    }
    // A wrong, early or late swipe, or one made while the tutorial still waits, leaves the marker
    // on.
    DisableTimingZone();
  }
}

void ObstacleSystem::DisableTimingZone() {
  // The flag makes repeated calls harmless: OnSwipe and DeathSteps may both ask for this, and the
  // animation is started only by the first call after the marker was enabled.
  if (!timingZoneEnabled) return;
  timingZoneEnabled = false;
  if (timingZoneFilter.IsEmpty()) return;
  if (engine::Animator* animator = timingZoneFilter.Get1(0).animator.Get()) {
    animator->Play("TimingZoneDisabled");
  }
}

// ---- Tutorial

void ObstacleSystem::CheckTutorial() {
  GameManager& manager = *_gameManager;
  const Player* player = FirstPlayer();
  const auto& records = manager.GetCurrentLevel().obstacles;
  const int passed = player ? player->passedObstacles : 0;
  // The number of passed obstacles doubles as the index of the next record. With five records, a
  // count of 2 looks at the third, while a count of 5 is past the end and gives false.
  manager.ObstacleHasTutorial = passed >= 0 && passed < static_cast<int>(records.size()) &&
                                records[static_cast<size_t>(passed)].tutorial;
}

void ObstacleSystem::OnObstacleTutorial(Player& player, Obstacle& obstacle) {
  // The copy is taken before any of the early returns, so swipes are judged against this obstacle
  // even when it has no tutorial or the player is still in a move.
  currentObstacle = obstacle;
  if (player.moveState == MoveState::Move || player.moveState == MoveState::End) return;

  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  const auto& records = manager.GetCurrentLevel().obstacles;
  const int index = player.passedObstacles;
  if (index < 0 || index >= static_cast<int>(records.size())) return;
  const Configuration::Obstacle& record = records[static_cast<size_t>(index)];
  if (!record.tutorial) return;

  if (!record.clue.empty()) {
    if (engine::Transform* transform = obstacle.transform.Get()) {
      for (engine::Transform* child : transform->Children()) {
        if (!child->GetObject().CompareTag("Clue")) continue;
        if (Clue* clue = child->GetObject().GetComponent<Clue>()) {
          // The handle is kept so that OnSwipe can take the hint away again on the next swipe.
          tutorialClue = clue;
          clue->ShowTutorial(true);
        }
      }
    }
  }
  if (!timingZoneFilter.IsEmpty()) {
    if (engine::Animator* animator = timingZoneFilter.Get1(0).animator.Get()) {
      animator->Play("TimingZoneWarning");
    }
  }
  // A move fixed in the record takes precedence; the random choice among the obstacle's own moves
  // is the fallback.
  if (record.tutorialMove != SwipeDirection::None) {
    run.tutorialMove = record.tutorialMove;
  } else if (!obstacle.moves.empty()) {
    // The last move is never prescribed (unless it is the only one).
    const int count = static_cast<int>(obstacle.moves.size());
    // Three moves give Range(0, 2) and so index 0 or 1; a single move gives Range(0, 0) and so
    // index 0.
    run.tutorialMove = obstacle.moves[static_cast<size_t>(Extensions::Range(0, count - 1))];
  }
  // From here on swipes earn no praise until one matches run.tutorialMove, which is why the move
  // is chosen first.
  run.isTutorial = true;
  if (GameScreen* screen = FindScreen<GameScreen>(_ui.get())) {
    screen->ShowTutorial(run.tutorialMove, record.tutorialText);
  }
}

// ---- Passing and analytics

void ObstacleSystem::OnPassedObstacle(Player& player, Obstacle& obstacle) {
  player.isInSwipeRange = false;
  // The count has to go up before the progress bar and CheckTutorial below, since CheckTutorial
  // uses it to find the record of the next obstacle.
  player.passedObstacles += 1;
  _runState->obstaclesPassed = SaturatingAdd(_runState->obstaclesPassed, 1);
  if (GameScreen* screen = FindScreen<GameScreen>(_ui.get())) {
    screen->UpdateProgressBar(player.passedObstacles);
  }
  CheckTutorial();
  if (ObstacleController* controller = ControllerOf(obstacle)) {
    controller->color = controller->endColor;
  }
  _runState->resetSnap = true;
}

// The prefix becomes the front part of the analytics event name built in
// ReportObstaclePlayability, so changing a string here changes the names under which results are
// recorded.
std::string ObstacleSystem::GetObstaclePrefix(const Obstacle& obstacle) {
  switch (obstacle.type) {
    case ObstacleType::Movable:
      return "MOV";
    case ObstacleType::Combined:
      return "COMB";
    case ObstacleType::Camera:
      return "CAM";
    case ObstacleType::Flamer:
      return "FL";
    case ObstacleType::Destructible:
      return "DESTR";
    default:
      return "S";
  }
}

void ObstacleSystem::ReportObstaclePlayability(const Obstacle& obstacle, bool success) {
  GameManager& manager = *_gameManager;
  const engine::Transform* transform = obstacle.transform.Get();
  // Reports are dropped outside Play, so a failure must be reported before the game-over call
  // changes the state.
  if (manager.State() != GameState::Play || !transform) return;

  // Gift levels' obstacles are obstacles like any other and are named the same way.
  const std::string name = GetObstaclePrefix(obstacle) + transform->GetObject().name;
  const std::string location = LocationId();
  // The level number counts from zero because it indexes the location's levels; index 0 is
  // reported as level 1.
  const int level = manager.Level() + 1;
  // Each result is sent twice: once under a common event name with the obstacle as a parameter,
  // and once under the obstacle's own name with the outcome as a parameter.
  AnalyticEvents::ReportEvent(success ? "obstacle_success" : "obstacle_fail",
                              {{"location", location}, {"level", level}, {"obstacle", name}});
  AnalyticEvents::ReportEvent(name,
                              {{"location", location}, {"level", level}, {"success", success}});
}

// ---- Hazards

void ObstacleSystem::OnHitTrigger(Trigger& trigger) {
  GameManager& manager = *_gameManager;
  // Once one contact has ended the attempt, further contacts are ignored, so a death is neither
  // reported nor played twice.
  if (manager.State() != GameState::Play) return;
  if (LevelFailedScreen* failed = FindScreen<LevelFailedScreen>(_ui.get())) {
    failed->FailedMessage("");
  }
  // Must come before the count below: a deadly contact leaves Play through DeathSteps, and the
  // second look at the state then keeps it out of hitsTaken.
  HitHazard(trigger);
  // A contact the attempt goes on after: under a shield, through a wall or a pane.
  RunState& run = *_runState;
  if (trigger.type != Trigger::Type::None && manager.State() == GameState::Play) {
    run.hitsTaken = SaturatingAdd(run.hitsTaken, 1);
  }
}

// Laser, flamer, camera and poison return early under a shield and otherwise break out of the
// switch into DeathSteps. Wall and glass always return from inside the switch, so they never end
// the attempt.
void ObstacleSystem::HitHazard(Trigger& trigger) {
  GameManager& manager = *_gameManager;
  Configuration& config = manager.Config();
  const bool shield = manager.HasShield();
  Player* player = FirstPlayer();
  const auto playSound = [this](int number) {
    if (SoundManager* sound = _soundManager.get()) sound->PlaySound(number);
  };

  switch (trigger.type) {
    case Trigger::Type::Laser:
      if (shield) return;
      SetPlayerAnimation("Death", 0.f);
      playSound(LaserDeathSound);
      break;
    case Trigger::Type::Flamer:
      if (shield) return;
      manager.SetSkin(&config.burnedSkin);
      SetPlayerAnimation("Death", 0.f);
      playSound(FlamerDeathSound);
      break;
    case Trigger::Type::Camera:
      if (shield) return;
      SetPlayerAnimation("DeathRedCamera", 0.f);
      if (player) {
        if (CameraDeathRenderer* renderer = player->cameraDeathRenderer.Get()) renderer->Play();
      }
      break;
    case Trigger::Type::Poison:
      if (shield) return;
      SetPlayerAnimation("DeathGreenCloud", 0.f);
      if (player) {
        if (engine::ParticleEffect* effect = player->poisonDeathEffect.Get()) effect->Play();
      }
      playSound(PoisonDeathSound);
      break;
    case Trigger::Type::Wall:
    case Trigger::Type::Glass: {
      // The breakable object is looked up on the trigger's parent, not on the trigger itself. If
      // there is none, nothing breaks here, but the steps after it still run.
      const engine::Transform* parent = trigger.GetTransform().Parent();
      if (DestructibleObject* destructible =
              parent ? parent->GetObject().GetComponent<DestructibleObject>() : nullptr) {
        destructible->Break(true);
      }
      if (player) {
        if (engine::DestructionBomb* bomb = player->rayfireBomb.Get()) bomb->Explode();
      }
      // Glass ends here, without slowdown or debris.
      if (trigger.type == Trigger::Type::Glass) return;
      // The shield spares the player only the slowdown; the wall still breaks and its debris still
      // appears.
      if (!shield) manager.AdjustScaledSpeedByCurve(&config.slowdownOnBreakWall, nullptr);
      engine::Engine& engine = engine::Engine::Current();
      const engine::SceneObject* debris = engine.Templates().Get(config.destructibleDebris.path);
      const engine::Transform* body = player ? player->bodyTransform.Get() : nullptr;
      if (debris && body) {
        engine::SceneObject* copy = engine.GetScene().Instantiate(*debris);
        copy->GetTransform().SetPosition(body->Position());
        // The first argument of glm::quat is w, so this is the identity: the debris stands
        // unrotated whatever rotation its template had.
        copy->GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        if (DestructibleDebris* dust = copy->GetComponent<DestructibleDebris>()) {
          dust->ApplyMaterial(WallMaterial(manager.Location()));
        }
      }
      return;
    }
    case Trigger::Type::None:
      return;
  }
  DeathSteps(trigger.type);
}

void ObstacleSystem::DeathSteps(Trigger::Type type) {
  // The order matters: the report is accepted only in Play, and GameOver leaves that state.
  ReportObstaclePlayability(currentObstacle, false);
  _gameManager->GameOver(type);
  DisableTimingZone();
}

// ---- Pickups

void ObstacleSystem::OnCollectClue(Clue& /*clue*/) {
  // The total is compared with the number of lettered records in CheckLevelEnd and also feeds the
  // clue reward.
  for (auto [entity, player] : playerFilter) player.collectedClues += 1;
}

void ObstacleSystem::OnCollectKey(Key& /*key*/) {
  GameManager& manager = *_gameManager;
  manager.CollectedKeys = SaturatingAdd(manager.CollectedKeys, 1);
  // Keys of this run are counted apart from the saved ones, and the screen shows the sum: 2 saved
  // and 1 collected show 3. The save itself is not changed here, and without progress the saved
  // part is 0.
  const int saved = _gameData && _gameData->HasProgress() ? _gameData->Progress().bonusKeys : 0;
  if (GameScreen* screen = FindScreen<GameScreen>(_ui.get())) {
    screen->UpdateKeysCount(SaturatingAdd(saved, manager.CollectedKeys));
  }
}

void ObstacleSystem::OnCollectGift(Gift& gift) {
  giftReward = SaturatingAdd(giftReward, gift.Reward());
  // With an elevator present the completion sound is left to the level end there, so it is not
  // started by the gift as well.
  if (gift.IsFinal() && !elevator.Get()) LevelCompleteSound();
}

void ObstacleSystem::OnCollectBooster(Booster& /*booster*/) {
  // Boosters are applied by the game manager.
}

void ObstacleSystem::OnLevelTimeOut() {}

void ObstacleSystem::LevelCompleteSound() {
  if (SoundManager* sound = _soundManager.get()) {
    sound->StopMusic();
    sound->PlaySound(LevelCompleteSoundNumber);
  }
}

// ---- Level end

void ObstacleSystem::PlaceElevator() {
  GameManager& manager = *_gameManager;
  Configuration& config = manager.Config();
  engine::Engine& engine = engine::Engine::Current();

  // The elevator is created once and reused while its handle is alive; later calls only dress,
  // move and open it.
  if (!elevator.Get()) {
    const engine::SceneObject* source = engine.Templates().Get(config.elevatorPrefab.path);
    if (!source) return;
    engine::SceneObject* copy = engine.GetScene().Instantiate(*source);
    elevator = copy->GetComponent<ElevatorController>();
    if (!elevator.Get()) {
      // A copy without a controller is removed at once, so it does not remain in the scene. The
      // handle stays empty and the next call tries again.
      engine.GetScene().Destroy(copy);
      return;
    }
  }
  ElevatorController& lift = *elevator.Get();

  if (const Configuration::Location* location = manager.Location()) {
    if (const engine::SceneObject* lane = engine.Templates().Get(location->lane.path)) {
      for (const engine::Transform* child : lane->GetTransform().Children()) {
        const engine::SceneObject& part = child->GetObject();
        // The look comes from the lane's template, not from a lane in the scene. Only direct
        // children count, and the name match is case-sensitive.
        if (part.name.find("wall") == std::string::npos) continue;
        if (const auto* renderer = part.GetComponent<engine::MeshRenderer>()) {
          lift.SetMaterial(renderer->material);
        }
      }
    }
  }

  if (!obstacles.empty()) {
    if (ObstacleController* last = obstacles.back().Get()) {
      // With the default distance of 45, a last obstacle at z 20 puts the elevator at z 65. If no
      // obstacle is left, the elevator keeps its position.
      const float z = last->GetTransform().Position().z + distanceToElevator;
      lift.GetTransform().SetPosition(glm::vec3(0.f, 0.f, z));
    }
  }
  lift.GetObject().SetActive(true);
  lift.SetIsOpen(true);
}

bool ObstacleSystem::CheckLevelEnd(Player& player) {
  GameManager& manager = *_gameManager;
  ElevatorController* lift = elevator.Get();
  const engine::Transform* playerTransform = player.transform.Get();
  // Without an elevator there is nothing to measure the level end by.
  if (!lift || !playerTransform) return true;

  const float e = lift->GetTransform().Position().z;
  const float p = playerTransform->Position().z;
  const float v = player.speedPerSecond;

  // At a speed of 10 the doors start to close once the stopping point is 10.5 units away (10 ×
  // 1.05 s).
  if (e + 1.f - p <= v * DoorsCloseTravelTime) lift->SetIsOpen(false);
  // Applies while the elevator is more than one second of travel away, at speed 10 more than 10
  // units. Returning here also skips the completion steps below for this frame.
  if (manager.LevelTime() <= 1.f && e - p > v) {
    manager.SetLevelTime(HeldLevelTime);
    return true;
  }
  // The level ends one unit past the elevator's origin; CheckElevatorArrival uses the same line,
  // so the two must be changed together.
  if (p < e + 1.f) return true;

  const Configuration::Location* location = manager.Location();
  const bool giftLevel = manager.IsGiftLevel();
  // Only the campaign places letters: the other modes' levels carry none to check.
  const bool campaign = _runState->mode == PlayMode::Campaign;
  if (campaign && !giftLevel && location && !location->clue.empty() && !location->levels.empty()) {
    const Configuration::Level& level = location->levels[static_cast<size_t>(manager.Level())];
    const auto clues = std::count_if(level.obstacles.begin(), level.obstacles.end(),
                                     [](const auto& record) { return !record.clue.empty(); });
    // Collecting at least as many letters as the level has lettered records is enough; which
    // letters they are is not checked.
    if (player.collectedClues < clues) {
      if (LevelFailedScreen* failed = FindScreen<LevelFailedScreen>(_ui.get())) {
        failed->FailedMessage(Strings::Get("level_failed.clue_missing"));
      }
      manager.GameOver(Trigger::Type::None);
      // While the delay is still running, control falls through to the state check further down,
      // which keeps a failed level from being rewarded. Once it is used up the character stands
      // idle and the frame's Run ends.
      failedDelayTime -= engine::Time::DeltaTime();
      if (failedDelayTime <= 0.f) {
        SetPlayerAnimation("Idle", player.move.animationSpeed);
        return false;
      }
    }
  }

  if (giftLevel && LocationId() != Configuration::Location::TutorialId) {
    AnalyticEvents::ReportEvent("bonuslvl_complete");
  }
  // CheckElevatorArrival does nothing for an inactive elevator, so the sound has to be played here
  // in that case.
  if (giftLevel && !lift->GetObject().ActiveSelf()) LevelCompleteSound();

  if (manager.State() != GameState::LevelFailed) {
    const Configuration::Level& level = manager.GetCurrentLevel();
    obstaclesReward =
        static_cast<float>(SaturatingMultiply(level.obstacleReward, player.passedObstacles));
    cluesReward = static_cast<float>(SaturatingMultiply(level.clueReward, player.collectedClues));
    // A gift level without collected coins still pays 10, while a sum of 3 stays 3. Other levels
    // do not use this value.
    if (giftReward < 1) giftReward = 10;
    // Held within an int: a float product past the largest int has no int value.
    const int reward = giftLevel
                           ? giftReward
                           : SaturatingCount((obstaclesReward + cluesReward) * rewardMultiplier);
    // The normal reward sums both parts before multiplying: 20 obstacles at 2 and 4 letters at 5
    // make 60, and a multiplier of 1.5 makes 90. The screen receives it before CompleteLevel
    // changes the state.
    if (LevelCompleteScreen* complete = FindScreen<LevelCompleteScreen>(_ui.get())) {
      complete->SetLevelReward(reward);
    }
    manager.CompleteLevel();
  }
  return true;
}

void ObstacleSystem::CheckElevatorArrival() {
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  ElevatorController* lift = elevator.Get();
  Player* player = FirstPlayer();
  if (!run.isRunning || !lift || !lift->GetObject().ActiveInHierarchy() || !player) return;
  const engine::Transform* playerTransform = player->transform.Get();
  if (!playerTransform) return;
  if (playerTransform->Position().z < lift->GetTransform().Position().z + 1.f) return;

  // Clearing the flag makes the arrival happen once per run. The level must therefore already be
  // completed by CheckLevelEnd at this point, or the complete screen would not be opened from
  // here.
  run.isRunning = false;
  const GameScreen* screen = FindScreen<GameScreen>(_ui.get());
  if (!showCompleteScreen && manager.State() == GameState::LevelComplete && screen &&
      screen->IsOpen()) {
    showCompleteScreen = true;
    manager.ShowCompleteScreen();
    if (SoundManager* sound = _soundManager.get()) sound->PlaySound(LevelCompleteSoundNumber);
  }
  if (engine::Animator* animator = player->animator.Get()) animator->Play("Idle");
  if (engine::Animator* shared = player->sharedAnimator.Get()) shared->Play("Idle");
  if (manager.State() != GameState::LevelFailed) lift->SetIsOpen(false);
}

}  // namespace lightfoot
