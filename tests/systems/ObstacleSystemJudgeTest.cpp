/*
 * Checks how the obstacle system judges swipes, hazard contacts, pickups and the end of a level,
 * and what it passes on to analytics, sound, screens and animation. Instead of producing input or
 * collisions, the tests invoke the GameManager events directly and read the state, score and
 * screens after the call, running a further Step where an effect needs a frame. Configuration
 * records are filled in before the obstacles spawn; then GoTo picks location and level, StartLevel
 * begins play, and StepWhile or PlayToTheEnd runs frames up to the moment being judged. The
 * level-end fixture extends the judging one and plays whole levels.
 */
#include <algorithm>

#include "engine/Time.h"

#include "objects/DestructibleDebris.h"
#include "objects/DestructibleObject.h"
#include "objects/Trigger.h"
#include "systems/SystemsFixture.h"

namespace obstaclestest {
namespace {

using lightfoot::Trigger;

// The constructor only prepares templates and configuration. A test that needs the scene calls
// BuildScene itself, so that it can change config_ first.
class ObstacleJudgeTest : public ObstacleSystemFixture {
 protected:
  ObstacleJudgeTest() {
    engine::TemplateStore& store = Engine().Templates();
    // An obstacle with a breakable wall: the part carries the DestructibleObject, its child
    // the sensor.
    engine::SceneObject* root = MakeObstacleTemplate("Obstacles/Wall", {SwipeDirection::Up},
                                                     lightfoot::ObstacleType::Destructible);
    engine::SceneObject* part = store.CreateChild(*root, "WallPart");
    part->tag = "DestructibleObject";
    // The component refers to its own two children: solid is the renderer that takes on the
    // location's wall material at spawn, and a contact with trigger breaks the part.
    auto* destructible = part->AddComponent<lightfoot::DestructibleObject>();
    destructible->solid = store.CreateChild(*part, "Solid")->AddComponent<engine::MeshRenderer>();
    auto* sensor = store.CreateChild(*part, "Sensor")->AddComponent<Trigger>();
    sensor->type = Trigger::Type::Wall;
    destructible->trigger = sensor;

    store.Create("Level/Debris", "Debris")->AddComponent<lightfoot::DestructibleDebris>();
    // Must match the path the template was created under; breaking a wall puts a copy of it at the
    // player's body.
    config_.destructibleDebris.path = "Level/Debris";
    // Runs from 0.5 at time 0 up to 1 at time 1, so a look a few frames after a break still finds
    // the game speed below 1.
    config_.slowdownOnBreakWall = engine::Curve::Linear(0.f, 0.5f, 1.f, 1.f);
  }

  // Plays until the first obstacle has come within the tutorial distance (it is then the one
  // swipes and deaths are judged against).
  void PlayToFirstObstacle() {
    StartLevel(2);
    // A fatal failure here leaves only this helper, not the calling test, which then goes on
    // without a current obstacle.
    ASSERT_TRUE(StepWhile([&] { return !system_->currentObstacle.transform.Get(); }));
  }

  // A hazard sensor outside any obstacle.
  Trigger& MakeTrigger(Trigger::Type type) {
    Trigger* trigger = Scene().CreateObject("Sensor")->AddComponent<Trigger>();
    trigger->type = type;
    return *trigger;
  }

  // The obstacle put at distance d from the player and judged there in one frame with the game
  // clock stopped, so the timing flags hold exactly d.
  void HoldFirstObstacleAt(float d) {
    // The clock stays stopped after the call until something sets the time scale again.
    engine::Time::SetTimeScale(0.f);
    // d is written as a world z, which equals the distance because the player stands at z 0.
    system_->obstacles[0]->GetTransform().SetPosition(glm::vec3(0.f, 0.f, d));
    Step();
  }
};

TEST_F(ObstacleJudgeTest, OnlyACorrectSwipeInTheGoodTimingWindowIsPraised) {
  struct Case {
    float d;
    SwipeDirection swipe;
    bool praised;
    float snapZ;  // where the snap target goes
    float path;   // the snap path's remaining share
  };
  // minDistance 8, criticalDistance 4; the obstacle's moves are Left and Up. City's speed
  // multiplier is 0, so the level speed is 1 and the tutorial distance stays the fixture's 12:
  // every swipe puts the snap target at d + 12 in front of the obstacle, and the path runs over
  // twice that distance, 24, so (24 - (d + 12)) / 24 = (12 - d) / 24 of it remains.
  const Case cases[] = {{8.f, SwipeDirection::Left, true, 20.f, 4.f / 24.f},
                        {5.f, SwipeDirection::Up, true, 17.f, 7.f / 24.f},
                        {4.f, SwipeDirection::Left, false, 16.f, 8.f / 24.f},
                        {9.f, SwipeDirection::Left, false, 21.f, 3.f / 24.f},
                        {8.f, SwipeDirection::Down, false, 20.f, 4.f / 24.f},
                        {6.f, SwipeDirection::Right, false, 18.f, 6.f / 24.f}};
  // The hint has the timing zone switched on for this obstacle; the checks of timingZoneEnabled
  // below depend on it.
  config_.locations[0].levels[0].obstacles[0].timingZoneHint = TimingZoneHint::Green;
  BuildScene();
  // The good window is 4 < d <= 8: a distance of 8 is praised and 4 is not. Down and Right come at
  // good distances but are not among the obstacle's moves, so they go without praise too.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.d << " " << static_cast<int>(c.swipe));
    StartLevel(2);
    HoldFirstObstacleAt(c.d);
    ASSERT_TRUE(system_->timingZoneEnabled);
    lightfoot::GameScreen& screen = ScreenOf<lightfoot::GameScreen>();
    // A message left from an earlier case would make an unpraised swipe look praised.
    screen.floatingMessage.clear();
    // Raising the event directly bypasses the player movement, which otherwise decides whether a
    // swipe is accepted, so each case here counts as an accepted swipe.
    GameManager::OnSwipe.Invoke(c.swipe);
    EXPECT_EQ(!screen.floatingMessage.empty(), c.praised);
    if (c.praised) {
      EXPECT_TRUE(screen.floatingMessage == "NICE" || screen.floatingMessage == "GREAT");
      EXPECT_TRUE(zoneAnimator_->IsInState("TimingZoneDisabled"));
    }
    EXPECT_EQ(system_->timingZoneEnabled, !c.praised);
    // Every accepted swipe ends slow motion and any freeze, and restarts the snap path.
    EXPECT_TRUE(runState_->resetSnap);
    EXPECT_FALSE(runState_->isSlowMotion);
    EXPECT_FALSE(runState_->IsNearToPlayer);
    EXPECT_FLOAT_EQ(manager_->SnapMoveTarget()->Position().z, c.snapZ);
    EXPECT_FLOAT_EQ(runState_->pathToAnchor, c.path);
    // Leaves Play, so that the next case begins with a new start of the level.
    manager_->SetState(GameState::LevelFailed);
  }
}

TEST_F(ObstacleJudgeTest, ACorrectSwipeRestoresTheTimeScaleWhenNoTutorialMoveIsSet) {
  BuildScene();
  PlayToFirstObstacle();
  ASSERT_EQ(runState_->tutorialMove, SwipeDirection::None);
  // A value other than 0 and 1 makes both outcomes visible: the wrong swipe leaves 0.25 alone, the
  // correct one sets 1.
  engine::Time::SetTimeScale(0.25f);
  GameManager::OnSwipe.Invoke(SwipeDirection::Down);  // not one of the obstacle's moves
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
  GameManager::OnSwipe.Invoke(SwipeDirection::Up);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(ObstacleJudgeTest, TutorialObstacleHoldsForThePrescribedMoveOnly) {
  Configuration::Obstacle& record = config_.locations[0].levels[0].obstacles[0];
  record.tutorial = true;
  record.tutorialMove = SwipeDirection::Up;
  record.tutorialText = "Jump!";
  BuildScene();
  // Start and Play are entered by hand here, so that the flag can be read between the two. It is
  // already true at spawn, while isTutorial turns true only when the obstacle has come near, which
  // the StepWhile below waits for.
  manager_->SetState(GameState::Start);
  EXPECT_TRUE(manager_->ObstacleHasTutorial);  // checked at spawn
  Step();
  manager_->SetLevelTime(30.f);
  manager_->SetState(GameState::Play);
  ASSERT_TRUE(StepWhile([&] { return !runState_->isTutorial; }));

  lightfoot::GameScreen& screen = ScreenOf<lightfoot::GameScreen>();
  EXPECT_TRUE(screen.tutorialShown);
  EXPECT_EQ(screen.tutorialDirection, SwipeDirection::Up);
  EXPECT_EQ(screen.tutorialText, "Jump!");
  EXPECT_EQ(runState_->tutorialMove, SwipeDirection::Up);
  EXPECT_TRUE(zoneAnimator_->IsInState("TimingZoneWarning"));

  engine::Time::SetTimeScale(0.f);  // the time-scale system holds the game in a tutorial
  GameManager::OnSwipe.Invoke(SwipeDirection::Left);  // correct, but not the prescribed move
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
  EXPECT_TRUE(runState_->isTutorial);
  EXPECT_TRUE(screen.tutorialShown);

  GameManager::OnSwipe.Invoke(SwipeDirection::Up);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
  EXPECT_FALSE(runState_->isTutorial);
  EXPECT_FALSE(screen.tutorialShown);

  // Once passed, the next record has no tutorial.
  ASSERT_TRUE(StepWhile([&] { return PlayerComponent().passedObstacles == 0; }));
  EXPECT_FALSE(manager_->ObstacleHasTutorial);
}

TEST_F(ObstacleJudgeTest, TutorialOnAClueObstaclePrescribesItsMoveAndShowsItsHint) {
  Configuration::Obstacle& record = config_.locations[1].levels[0].obstacles[0];
  record.tutorial = true;
  // No tutorialMove is set: on an obstacle that carries a clue the prescribed move comes from the
  // clue's anchor, and the letter itself shows the hint for that side.
  record.clueAnchor = SwipeDirection::Left;
  BuildScene();
  GoTo(1, 0);
  PlayToFirstObstacle();
  ASSERT_TRUE(runState_->isTutorial);
  EXPECT_EQ(runState_->tutorialMove, SwipeDirection::Left);
  lightfoot::Clue* clue = system_->tutorialClue.Get();
  ASSERT_NE(clue, nullptr);
  EXPECT_TRUE(clue->tutorialLeft->ActiveSelf());
  EXPECT_FALSE(clue->tutorialRight->ActiveSelf());

  GameManager::OnSwipe.Invoke(SwipeDirection::Left);
  EXPECT_FALSE(clue->tutorialLeft->ActiveSelf());
  EXPECT_FALSE(runState_->isTutorial);
}

TEST_F(ObstacleJudgeTest, DeadlyHazardsPlayTheirDeathAndFailTheLevel) {
  struct Case {
    Trigger::Type type;
    const char* animation;
    int sound;  // -1: none
  };
  const Case cases[] = {{Trigger::Type::Laser, "Death", 2},
                        {Trigger::Type::Flamer, "Death", 3},
                        {Trigger::Type::Camera, "DeathRedCamera", -1},
                        {Trigger::Type::Poison, "DeathGreenCloud", 4}};
  BuildScene();
  GoTo(0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The flamer case leaves the burned skin on; without this reset the camera and poison cases
    // would fail the skin check below.
    manager_->SetSkin(&config_.skins[0]);
    PlayToFirstObstacle();
    analytics_.Clear();
    recorder_->seen.clear();
    // Silences what earlier cases or the run up to the obstacle started, so that only the sound of
    // this death can be playing.
    sound_->StopSound();
    GameManager::OnHitTrigger.Invoke(MakeTrigger(c.type));
    // All six numbers are looked at, so an extra sound is noticed as well. The -1 of the camera
    // matches none of them, which means that death has to be silent.
    for (int number = 0; number <= 5; ++number) {
      EXPECT_EQ(sound_->IsSoundPlaying(number), number == c.sound) << "sound " << number;
    }
    EXPECT_EQ(manager_->State(), GameState::LevelFailed);
    EXPECT_EQ(runState_->deathType, c.type);
    // State, sound and death type are already set by the event call; the animation reaches the
    // recorder only when a frame runs.
    Step();
    EXPECT_EQ(recorder_->Names(), std::vector<std::string>{c.animation});
    EXPECT_EQ(manager_->Skin() == &config_.burnedSkin, c.type == Trigger::Type::Flamer);

    const auto fail = analytics_.Last("obstacle_fail");
    ASSERT_TRUE(fail.has_value());
    EXPECT_EQ(fail->Parameter("location"), "city");
    EXPECT_EQ(fail->Parameter("level"), "2");
    EXPECT_EQ(fail->Parameter("obstacle"), "SLaser");
    // The failure is reported a second time as an event named after the obstacle itself: the
    // prefix S of the laser type followed by the name Laser, with the outcome as a parameter.
    const auto named = analytics_.Last("SLaser");
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(named->Parameter("success"), "False");
    const auto levelFail = analytics_.Last("level_fail");
    ASSERT_TRUE(levelFail.has_value());
    EXPECT_EQ(levelFail->Parameter("level"), "2");  // counted from 1

    // A second contact after the death does nothing.
    recorder_->seen.clear();
    analytics_.Clear();
    GameManager::OnHitTrigger.Invoke(MakeTrigger(c.type));
    Step();
    EXPECT_TRUE(recorder_->seen.empty());
    EXPECT_EQ(analytics_.Count("obstacle_fail"), 0);
  }
}

TEST_F(ObstacleJudgeTest, AShieldMakesADeadlyContactHarmlessButClearsTheFailedText) {
  BuildScene();
  GoTo(0, 1);
  PlayToFirstObstacle();
  // Set once for all four contacts: a contact does not use the shield up.
  manager_->SetHasShield(true);
  for (Trigger::Type type : {Trigger::Type::Laser, Trigger::Type::Flamer, Trigger::Type::Camera,
                             Trigger::Type::Poison}) {
    // Filled again before each contact, so the clearing is shown for every hazard type and not
    // just the first.
    ScreenOf<lightfoot::LevelFailedScreen>().failedMessage = "old";
    GameManager::OnHitTrigger.Invoke(MakeTrigger(type));
    EXPECT_EQ(manager_->State(), GameState::Play);
    EXPECT_EQ(ScreenOf<lightfoot::LevelFailedScreen>().failedMessage, "");
  }
  Step();
  EXPECT_TRUE(recorder_->seen.empty());
  EXPECT_EQ(manager_->Skin(), &config_.skins[0]);
}

TEST_F(ObstacleJudgeTest, AWallBreaksAndSlowsTheGameUnlessShielded) {
  config_.locations[0].destructibleWallMaterial.name = "concrete";
  for (bool shield : {true, false}) {
    SCOPED_TRACE(shield);
    config_.locations[0].levels[1].obstacles[0] = Record("Obstacles/Wall");
    // The scene is built in the first pass only. The second pass goes back to the level and plays
    // up to a newly spawned, unbroken wall, so the record has to be in place before that.
    if (!system_) BuildScene();
    GoTo(0, 1);
    PlayToFirstObstacle();
    ObstacleController& wall = *system_->obstacles[0].Get();
    ASSERT_EQ(wall.DestructibleObjects().size(), 1u);
    lightfoot::DestructibleObject& part = *wall.DestructibleObjects()[0].Get();
    EXPECT_EQ(part.solid->material.name, "concrete");  // the location's wall look, at spawn
    manager_->SetHasShield(shield);
    // Starts from 1, so that a slowdown shows as a value below it and the shielded pass has to
    // leave it unchanged.
    config_.scaledGameSpeed = 1.f;

    GameManager::OnHitTrigger.Invoke(*part.trigger.Get());
    EXPECT_TRUE(part.IsBroken());
    EXPECT_EQ(manager_->State(), GameState::Play);  // walls never end the level
    const auto debris = Scene().FindAll<lightfoot::DestructibleDebris>();
    ASSERT_FALSE(debris.empty());
    // The last entry is taken because debris of the first pass may still be in the scene.
    EXPECT_EQ(debris.back()->GetTransform().Position(),
              PlayerComponent().bodyTransform->Position());
    Step(3);
    if (shield) {
      EXPECT_FLOAT_EQ(config_.scaledGameSpeed, 1.f);
    } else {
      EXPECT_LT(config_.scaledGameSpeed, 1.f);
    }
    manager_->SetState(GameState::LevelFailed);
  }
}

TEST_F(ObstacleJudgeTest, ContactsOutsidePlayAreIgnored) {
  BuildScene();
  manager_->SetState(GameState::Start);
  // A shielded contact in Play clears this text, so finding it unchanged shows that the contact
  // was dropped before even that step.
  ScreenOf<lightfoot::LevelFailedScreen>().failedMessage = "kept";
  GameManager::OnHitTrigger.Invoke(MakeTrigger(Trigger::Type::Laser));
  Step();
  EXPECT_EQ(ScreenOf<lightfoot::LevelFailedScreen>().failedMessage, "kept");
  EXPECT_TRUE(recorder_->seen.empty());
  EXPECT_NE(manager_->State(), GameState::LevelFailed);
}

TEST_F(ObstacleJudgeTest, LeavingAnObstacleReportsItsSuccessWithThePrefixedName) {
  config_.locations[0].levels[1].obstacles[0] = Record("Obstacles/Wide");
  BuildScene();
  GoTo(0, 1);
  StartLevel(2);
  // The report is sent as the player leaves the obstacle, so frames run until it appears. CAM
  // comes from the obstacle's camera type and Wide from its name.
  ASSERT_TRUE(StepWhile([&] { return analytics_.Count("obstacle_success") == 0; }));
  const auto success = analytics_.Last("obstacle_success");
  EXPECT_EQ(success->Parameter("obstacle"), "CAMWide");
  EXPECT_EQ(success->Parameter("level"), "2");
  EXPECT_EQ(success->Parameter("location"), "city");
  const auto named = analytics_.Last("CAMWide");
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(named->Parameter("success"), "True");
}

TEST_F(ObstacleJudgeTest, AGiftLevelsObstaclesAreReportedByTheirNamesToo) {
  // The gift level has its own obstacle list, so the expected name has to come from this record
  // and not from the location's level that GoTo selects.
  config_.giftLevel.obstacles[0] = Record("Obstacles/Wide");
  BuildScene();
  GoTo(0, 1);
  manager_->SetIsGiftLevel(true);
  StartLevel(2);
  ASSERT_TRUE(StepWhile([&] { return analytics_.Count("obstacle_success") == 0; }));
  EXPECT_EQ(analytics_.Last("obstacle_success")->Parameter("obstacle"), "CAMWide");
  EXPECT_TRUE(analytics_.Last("CAMWide").has_value());
  EXPECT_EQ(analytics_.Count("Empty"), 0);
}

TEST_F(ObstacleJudgeTest, ObstaclePrefixesByType) {
  using lightfoot::ObstacleType;
  for (auto [type, prefix] :
       {std::pair{ObstacleType::Laser, "S"}, std::pair{ObstacleType::Movable, "MOV"},
        std::pair{ObstacleType::Combined, "COMB"}, std::pair{ObstacleType::Camera, "CAM"},
        std::pair{ObstacleType::Flamer, "FL"}, std::pair{ObstacleType::Destructible, "DESTR"}}) {
    // The prefix depends on the type alone, so a default obstacle is enough and no scene is built.
    Obstacle obstacle;
    obstacle.type = type;
    EXPECT_EQ(ObstacleSystem::GetObstaclePrefix(obstacle), prefix);
  }
}

TEST_F(ObstacleJudgeTest, PickupsAreCounted) {
  // Stops the test when the setup fails; a fatal failure inside BuildScene would otherwise end
  // only that call.
  ASSERT_NO_FATAL_FAILURE(BuildScene());
  gameData_->Progress().bonusKeys = 4;
  GoTo(1, 0);
  StartLevel(2);
  engine::SceneObject* holder = Scene().CreateObject("Pickups");
  GameManager::OnHitClue.Invoke(*holder->AddComponent<lightfoot::Clue>());
  EXPECT_EQ(PlayerComponent().collectedClues, 1);
  GameManager::OnHitKey.Invoke(*holder->AddComponent<lightfoot::Key>());
  GameManager::OnHitKey.Invoke(*holder->AddComponent<lightfoot::Key>());
  EXPECT_EQ(manager_->CollectedKeys, 2);
  EXPECT_EQ(ScreenOf<lightfoot::GameScreen>().keysCount, 6);  // saved 4 + collected 2
  lightfoot::Gift* gift = holder->AddComponent<lightfoot::Gift>();
  // The first argument tells whether this is the level's final gift, the second is its coins.
  gift->Setup(false, 30);
  GameManager::OnGift.Invoke(*gift);
  EXPECT_EQ(system_->giftReward, 30);
  EXPECT_FALSE(sound_->IsSoundPlaying(5));
  // The final gift of a level without an elevator plays the level-complete sound.
  lightfoot::Gift* final = holder->AddComponent<lightfoot::Gift>();
  final->Setup(true, 0);
  GameManager::OnGift.Invoke(*final);
  // The final gift was set up with 0 coins, so the sum stays at 30.
  EXPECT_EQ(system_->giftReward, 30);
  EXPECT_TRUE(sound_->IsSoundPlaying(5));

  // A new level start forgets the level's keys and gift coins.
  manager_->SetState(GameState::Start);
  EXPECT_EQ(manager_->CollectedKeys, 0);
  EXPECT_EQ(system_->giftReward, 0);
  // Keys and gift coins are cleared by the state change itself; the clue count is read after one
  // more frame.
  Step();
  EXPECT_EQ(PlayerComponent().collectedClues, 0);
}

// ---- Level end

class ObstacleLevelEndTest : public ObstacleJudgeTest {
 protected:
  // The reward handed to the complete screen for a level of three obstacles passed.
  int RewardOfALevelWith(int obstacleReward, float multiplier) {
    // The records carry no letters, so the clue check passes and the reward rests on the three
    // obstacles alone.
    std::vector<Configuration::Obstacle> records(3, Record("Obstacles/Laser"));
    config_.locations[1].levels[0] = MakeLevel(records);
    config_.locations[1].levels[0].obstacleReward = obstacleReward;
    config_.obstacleRewardByLevel = engine::Curve::Constant(multiplier, 100.f);
    // At 120 units per second a frame covers 2 units, which keeps the run to the level's end
    // short.
    config_.SetBaseGameSpeed(120.f);
    BuildScene();
    GoTo(1, 0);
    PlayToTheEnd(/*collect=*/true);
    // A fatal ASSERT needs a function returning void, so this helper can only use EXPECT and
    // returns the reward in any case.
    EXPECT_EQ(manager_->State(), GameState::LevelComplete);
    return ScreenOf<lightfoot::LevelCompleteScreen>().levelReward;
  }

  // Plays until the level is no longer in Play, collecting every clue letter when `collect`.
  void PlayToTheEnd(bool collect) {
    StartLevel(1);
    // The frame limit keeps a level that never ends from hanging the test; the state is then still
    // Play, and the caller's check of it fails.
    for (int frame = 0; frame < 5000 && manager_->State() == GameState::Play; ++frame) {
      if (collect) {
        for (const auto& handle : system_->obstacles) {
          for (lightfoot::Clue* clue : Children<lightfoot::Clue>(handle->GetTransform())) {
            if (clue->enter) continue;
            // Marks the letter as taken before the event, so the scan in the next frame does not
            // count it again.
            clue->enter = true;
            GameManager::OnHitClue.Invoke(*clue);
          }
        }
      }
      Step();
    }
  }
};

// Rewards past the largest count (content the checks refuse, or a multiplier curve that runs on)
// are the largest count, not a wrapped or undefined number.
TEST_F(ObstacleLevelEndTest, ObstacleRewardsPastTheLargestCountAreTheLargestCount) {
  // Three obstacles at 2^30 = 1073741824 each make 3221225472, more than an int can hold
  // (2147483647).
  EXPECT_EQ(RewardOfALevelWith(1 << 30, 1.f), std::numeric_limits<int>::max());
}

TEST_F(ObstacleLevelEndTest, AMultiplierPastTheLargestCountGivesTheLargestCount) {
  // The product of 3 × 1000 × 1e30 is far outside the range of int, and converting such a float
  // directly is undefined in C++, so the limit has to be applied before the conversion.
  EXPECT_EQ(RewardOfALevelWith(1000, 1e30f), std::numeric_limits<int>::max());
}

TEST_F(ObstacleLevelEndTest, RewardIsObstaclesAndCluesTimesTheLevelMultiplier) {
  std::vector<Configuration::Obstacle> records(7, Record("Obstacles/Laser"));
  records[1].clue = "a";
  records[4].clue = "b";
  // Seven obstacles at 2 give 14 and two letters at 5 give 10; the multiplier of 1.5 turns the 24
  // into 36.
  config_.locations[1].levels[0] = MakeLevel(records);  // obstacleReward 2, clueReward 5
  config_.obstacleRewardByLevel = engine::Curve::Constant(1.5f, 100.f);
  config_.SetBaseGameSpeed(120.f);
  BuildScene();
  GoTo(1, 0);
  PlayToTheEnd(/*collect=*/true);

  EXPECT_EQ(manager_->State(), GameState::LevelComplete);
  EXPECT_EQ(PlayerComponent().passedObstacles, 7);
  EXPECT_EQ(PlayerComponent().collectedClues, 2);
  EXPECT_EQ(ScreenOf<lightfoot::LevelCompleteScreen>().levelReward, 36);  // (14 + 10) × 1.5

  // The arrival in the same frame stopped the corridor and opened the complete screen.
  EXPECT_FALSE(runState_->isRunning);
  EXPECT_TRUE(system_->showCompleteScreen);
  EXPECT_TRUE(ScreenOf<lightfoot::LevelCompleteScreen>().IsOpen());
  EXPECT_TRUE(animator_->IsInState("Idle"));
  EXPECT_TRUE(sound_->IsSoundPlaying(5));
  lightfoot::ElevatorController* elevator = system_->elevator.Get();
  ASSERT_NE(elevator, nullptr);
  EXPECT_FALSE(elevator->IsOpen());
  // The level ends once the player is at least 1 unit past the elevator's origin. The corridor
  // moves 2 units per frame, so the overshoot stays below 2.
  EXPECT_GE(PlayerComponent().transform->Position().z, elevator->GetTransform().Position().z + 1.f);
  EXPECT_LT(PlayerComponent().transform->Position().z,
            elevator->GetTransform().Position().z + 1.f + 2.f);  // one frame of travel
  // The elevator was placed 45 behind the last obstacle before that obstacle's last move.
  EXPECT_FLOAT_EQ(elevator->GetTransform().Position().z,
                  system_->obstacles.back()->GetTransform().Position().z + 45.f + 120.f / 60.f);

  // Once the corridor stopped, the next frames change nothing.
  const float elevatorZ = elevator->GetTransform().Position().z;
  Step(5);
  EXPECT_FALSE(runState_->isRunning);
  EXPECT_EQ(manager_->State(), GameState::LevelComplete);
  EXPECT_LT(elevator->GetTransform().Position().z, elevatorZ + 0.001f);
}

TEST_F(ObstacleLevelEndTest, AMissingClueFailsTheLevelWithDeathTypeNone) {
  config_.SetBaseGameSpeed(120.f);
  BuildScene();
  GoTo(1, 0);
  PlayToTheEnd(/*collect=*/false);
  EXPECT_EQ(manager_->State(), GameState::LevelFailed);
  // This type sets a missing clue apart from a hazard death: with None the corridor keeps
  // scrolling in LevelFailed.
  EXPECT_EQ(runState_->deathType, Trigger::Type::None);
  EXPECT_EQ(ScreenOf<lightfoot::LevelFailedScreen>().failedMessage, "Clue not collected!");
  EXPECT_EQ(ScreenOf<lightfoot::LevelCompleteScreen>().levelReward, 0);
  // The failed delay of 1 s less the one 1/60 s frame run since the level failed.
  EXPECT_FLOAT_EQ(system_->failedDelayTime, 1.f - 1.f / 60.f);
  EXPECT_EQ(analytics_.Count("level_fail"), 1);
}

TEST_F(ObstacleLevelEndTest, ALevelWithoutLettersInAClueLocationPassesTheClueCheck) {
  config_.SetBaseGameSpeed(120.f);
  BuildScene();
  GoTo(1, 1);  // harbor has the clue word "AB", but level 1 carries no letters
  PlayToTheEnd(/*collect=*/false);
  // The clue check goes by the letters the level carries, not by the location's word, so a run
  // that collects nothing still completes.
  EXPECT_EQ(manager_->State(), GameState::LevelComplete);
  EXPECT_EQ(ScreenOf<lightfoot::LevelCompleteScreen>().levelReward, 4);  // 2 obstacles × 2
}

TEST_F(ObstacleLevelEndTest, AGiftLevelPaysItsGiftsOrTenAndReportsOutsideTheTutorial) {
  config_.SetBaseGameSpeed(120.f);
  BuildScene();
  manager_->SetIsGiftLevel(true);
  PlayToTheEnd(false);
  EXPECT_EQ(manager_->State(), GameState::LevelComplete);
  EXPECT_EQ(ScreenOf<lightfoot::LevelCompleteScreen>().levelReward, 10);  // nothing collected
  EXPECT_EQ(analytics_.Count("bonuslvl_complete"), 1);

  // Collecting two gifts pays their coins.
  int collected = 0;
  // Starts the gift level again after the completed run, this time taking each gift once; hit
  // keeps the scan from paying the same gift in every frame.
  StartLevel(1);
  for (int frame = 0; frame < 5000 && manager_->State() == GameState::Play; ++frame) {
    for (const auto& handle : system_->obstacles) {
      for (lightfoot::Gift* gift : Children<lightfoot::Gift>(handle->GetTransform())) {
        if (gift->hit) continue;
        gift->hit = true;
        collected += gift->Reward();
        GameManager::OnGift.Invoke(*gift);
      }
    }
    Step();
  }
  // Makes sure the loop found gifts, and that the reward compared next cannot be the ten paid for
  // an empty run.
  EXPECT_GE(collected, 20);
  EXPECT_EQ(ScreenOf<lightfoot::LevelCompleteScreen>().levelReward, collected);

  // The current location is turned into the tutorial by its id alone; the level still completes,
  // but without the report.
  config_.locations[0].id = "tutorial";
  analytics_.Clear();
  PlayToTheEnd(false);
  EXPECT_EQ(manager_->State(), GameState::LevelComplete);
  EXPECT_EQ(analytics_.Count("bonuslvl_complete"), 0);
}

// ---- State reactions

TEST_F(ObstacleJudgeTest, PlayStartsTheRunAndAGiftLevelReportsEachOpening) {
  BuildScene();
  manager_->SetIsGiftLevel(true);
  manager_->SetState(GameState::Start);
  Step();
  // Raised by hand after the Start frame, so that the cleared flag below must come from entering
  // Play.
  PlayerComponent().isInSwipeRange = true;
  manager_->SetState(GameState::Play);
  EXPECT_TRUE(runState_->isRunning);
  EXPECT_FALSE(PlayerComponent().isInSwipeRange);
  EXPECT_FALSE(system_->showCompleteScreen);
  Step(3);
  manager_->SetState(GameState::Pause);
  Step();
  manager_->SetState(GameState::Play);
  // Entering Play after a pause counts as an opening too, so the two entries give two reports.
  EXPECT_EQ(analytics_.Count("bonuslvl_open"), 2);
}

}  // namespace
}  // namespace obstaclestest
