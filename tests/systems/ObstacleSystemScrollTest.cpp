#include <cmath>

#include "systems/SystemsFixture.h"

namespace obstaclestest {
namespace {

class ObstacleScrollTest : public ObstacleSystemFixture {
 protected:
  float FirstZ() { return system_->obstacles[0]->GetTransform().Position().z; }
};

TEST_F(ObstacleScrollTest, SelectionHandsTheObstaclesMovesToTheSwipeHelper) {
  BuildScene();
  GoTo(1, 0);  // the first obstacle carries a clue, so it has an important move
  StartLevel(2);
  ASSERT_TRUE(StepWhile([&] { return !Obstacles().at(0)->selected; }));
  const Obstacle& first = *Obstacles().at(0);
  EXPECT_LE(FirstZ(), config_.sharedObstacleSettings.selectDistance);
  EXPECT_GT(FirstZ(), config_.sharedObstacleSettings.selectDistance - 1.f);
  EXPECT_NE(first.importantMove, SwipeDirection::None);
  EXPECT_EQ(runState_->importantMove, first.importantMove);
  EXPECT_EQ(runState_->correctMoves, first.helperMoves);
  EXPECT_EQ(runState_->correctMoves, first.moves);
}

TEST_F(ObstacleScrollTest, SlowMotionWindowFreezesTheObstacleNearThePlayerTillASwipe) {
  config_.sharedObstacleSettings.slowMotionDistance = 15.f;
  BuildScene();
  StartLevel(2);
  ASSERT_TRUE(StepWhile([&] { return !runState_->isSlowMotion; }));
  EXPECT_LE(FirstZ(), 15.f);
  EXPECT_GT(FirstZ(), 14.f);
  EXPECT_TRUE(Obstacles().at(0)->slowMotion);
  EXPECT_TRUE(PlayerComponent().isInSwipeRange);

  // Within 10 units while the window is open the obstacles stop and the projector sinks.
  ASSERT_TRUE(StepWhile([&] { return !runState_->IsNearToPlayer; }));
  EXPECT_LE(FirstZ(), 10.f);
  engine::SceneObject* projector = system_->projector.Get();
  ASSERT_EQ(projector, system_->obstacles[0]->projector.Get());
  Step();  // the freeze takes hold from this frame's speed on
  const float frozenZ = FirstZ();
  const float projectorY = projector->GetTransform().localPosition.y;
  Step(6);
  EXPECT_FLOAT_EQ(FirstZ(), frozenZ);
  EXPECT_FLOAT_EQ(system_->speedByLevel, 0.f);
  EXPECT_NEAR(projector->GetTransform().localPosition.y,
              projectorY - 6.f * config_.sharedObstacleSettings.projectorMoveSpeed / 60.f, 1e-4f);

  // An accepted swipe ends the freeze and the window; the window does not open again.
  GameManager::OnSwipe.Invoke(SwipeDirection::Up);
  EXPECT_FALSE(runState_->IsNearToPlayer);
  EXPECT_FALSE(runState_->isSlowMotion);
  Step(2);
  EXPECT_LT(FirstZ(), frozenZ);
  EXPECT_FALSE(runState_->IsNearToPlayer);
  EXPECT_FALSE(runState_->isSlowMotion);
}

TEST_F(ObstacleScrollTest, NoFreezeForBreakablesOnGiftLevelsOrWhileAMoveIsPlaying) {
  config_.sharedObstacleSettings.slowMotionDistance = 15.f;
  MakeObstacleTemplate("Obstacles/Glass", {SwipeDirection::Up},
                       lightfoot::ObstacleType::Destructible);
  config_.locations[0].levels[1].obstacles[0] = Record("Obstacles/Glass");
  BuildScene();

  GoTo(0, 1);
  StartLevel(2);
  ASSERT_TRUE(StepWhile([&] { return FirstZ() > 2.f; }));
  EXPECT_TRUE(Obstacles().at(0)->slowMotion);
  EXPECT_FALSE(runState_->IsNearToPlayer);

  manager_->SetState(GameState::LevelFailed);
  manager_->SetIsGiftLevel(true);
  StartLevel(3);
  ASSERT_TRUE(StepWhile([&] { return FirstZ() > 2.f; }));
  EXPECT_FALSE(runState_->IsNearToPlayer);

  manager_->SetState(GameState::LevelFailed);
  manager_->SetIsGiftLevel(false);
  GoTo(0, 0);
  StartLevel(2);
  runState_->isMakingTrick = true;
  ASSERT_TRUE(StepWhile([&] { return FirstZ() > 2.f; }));
  EXPECT_FALSE(Obstacles().at(0)->slowMotion);
  EXPECT_FALSE(runState_->isSlowMotion);
  EXPECT_FALSE(runState_->IsNearToPlayer);
}

TEST_F(ObstacleScrollTest, FlamersStartAtTheSharedDistancePlusTheObstaclesOffset) {
  Engine()
      .Templates()
      .Get("Obstacles/Laser")
      ->GetComponent<lightfoot::ObstacleProvider>()
      ->value.enableFlamersOffset = 4.f;
  BuildScene();
  StartLevel(2);
  ASSERT_TRUE(StepWhile([&] { return !Obstacles().at(0)->enableFlamers; }));
  // enableFlamersDistance 6 + offset 4.
  EXPECT_LE(FirstZ(), 10.f);
  EXPECT_GT(FirstZ(), 10.f - Speed / 60.f - 1e-4f);
}

TEST_F(ObstacleScrollTest, ObstaclesStopOutsidePlayButMoveInPauseAndLevelComplete) {
  BuildScene();
  StartLevel(2);
  const float z = FirstZ();
  manager_->SetState(GameState::LevelFailed);
  Step(3);
  EXPECT_FLOAT_EQ(FirstZ(), z);
  manager_->SetState(GameState::Pause);
  Step(3);
  EXPECT_FLOAT_EQ(FirstZ(), z - 3.f * Speed / 60.f);
  manager_->SetState(GameState::LevelComplete);
  Step(3);
  EXPECT_FLOAT_EQ(FirstZ(), z - 6.f * Speed / 60.f);
}

// ---- The elevator

TEST_F(ObstacleScrollTest, ElevatorDoorsCloseAboutOneSecondAheadAndTheTimerIsHeld) {
  BuildScene();
  GoTo(0, 1);
  StartLevel(2);
  PlayerComponent().speedPerSecond = Speed;  // the level scroll's speed
  ASSERT_TRUE(StepWhile([&] { return !system_->elevator.Get(); }));
  lightfoot::ElevatorController& elevator = *system_->elevator.Get();
  EXPECT_TRUE(elevator.GetObject().ActiveSelf());
  EXPECT_TRUE(elevator.IsOpen());
  // The elevator takes the look of the lane's wall.
  EXPECT_EQ(elevator.wallRenderer->material.name, "brick");

  // With the timer running out while the player still runs (the elevator more than a second
  // away, the last obstacle left behind), it is held at 0.1.
  ASSERT_TRUE(StepWhile([&] { return elevator.GetTransform().Position().z > 30.f; }));
  manager_->SetLevelTime(0.5f);
  Step();
  EXPECT_FLOAT_EQ(manager_->LevelTime(), 0.1f);
  EXPECT_EQ(manager_->State(), GameState::Play);
  EXPECT_TRUE(elevator.IsOpen());

  // Doors shut once the elevator is 1.05 s of travel away (21 units at 20 per second).
  ASSERT_TRUE(StepWhile([&] { return elevator.IsOpen(); }));
  const float e = elevator.GetTransform().Position().z;
  EXPECT_LE(e + 1.f, Speed * 1.05f);
  EXPECT_GT(e + 1.f, Speed * 1.05f - 2.f * Speed / 60.f);
  manager_->SetLevelTime(30.f);

  ASSERT_TRUE(StepWhile([&] { return manager_->State() == GameState::Play; }));
  EXPECT_EQ(manager_->State(), GameState::LevelComplete);

  // The next level set-up puts the elevator away.
  manager_->SetState(GameState::Start);
  EXPECT_FALSE(elevator.GetObject().ActiveSelf());
}

}  // namespace
}  // namespace obstaclestest
