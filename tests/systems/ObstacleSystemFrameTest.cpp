#include "systems/SystemsFixture.h"

namespace obstaclestest {
namespace {

// The obstacle system behind the real swipe input and player movement: a pointer swipe is
// classified, accepted by the movement, which raises OnSwipe, and judged in the same frame.
class ObstacleFrameTest : public ObstacleSystemFixture {
 protected:
  static glm::vec2 Travel(SwipeDirection direction) {
    switch (direction) {
      case SwipeDirection::Left:
        return {-100.f, 0.f};
      case SwipeDirection::Up:
        return {0.f, 100.f};
      default:
        return {100.f, 0.f};
    }
  }

  // A swipe from the middle of the screen, run up to and including its release frame.
  void SwipeNow(SwipeDirection direction) {
    const glm::vec2 from{540.f, 960.f};
    Swipe(from, from + Travel(direction), 3);
    Step(4);
  }

  float FirstDistance() {
    return system_->obstacles[0]->GetTransform().Position().z -
           PlayerComponent().transform->Position().z;
  }
};

TEST_F(ObstacleFrameTest, APointerSwipeInTheWindowIsAcceptedAndPraised) {
  BuildScene(/*withMovement=*/true);
  StartLevel(2);
  // The swipe is released four frames later, 4/3 units nearer: inside 4 < d <= 8.
  ASSERT_TRUE(StepWhile([&] { return FirstDistance() > 7.8f; }));
  ASSERT_NE(system_->currentObstacle.transform.Get(), nullptr);
  lightfoot::GameScreen& screen = ScreenOf<lightfoot::GameScreen>();
  screen.floatingMessage.clear();
  SwipeNow(SwipeDirection::Left);
  EXPECT_NE(PlayerComponent().moveState, lightfoot::MoveState::None);
  EXPECT_TRUE(screen.floatingMessage == "NICE" || screen.floatingMessage == "GREAT");
  EXPECT_TRUE(runState_->resetSnap);
}

TEST_F(ObstacleFrameTest, ATutorialObstacleTakesOnlyThePrescribedSwipe) {
  Configuration::Obstacle& record = config_.locations[0].levels[0].obstacles[0];
  record.tutorial = true;
  record.tutorialMove = SwipeDirection::Up;
  BuildScene(/*withMovement=*/true);
  StartLevel(2);
  ASSERT_TRUE(StepWhile([&] { return !runState_->isTutorial; }));
  ASSERT_TRUE(ScreenOf<lightfoot::GameScreen>().tutorialShown);

  SwipeNow(SwipeDirection::Left);  // a correct move, but not the prescribed one
  EXPECT_EQ(PlayerComponent().moveState, lightfoot::MoveState::None);
  EXPECT_TRUE(runState_->isTutorial);

  SwipeNow(SwipeDirection::Up);
  EXPECT_NE(PlayerComponent().moveState, lightfoot::MoveState::None);
  EXPECT_FALSE(runState_->isTutorial);
  EXPECT_FALSE(ScreenOf<lightfoot::GameScreen>().tutorialShown);
}

}  // namespace
}  // namespace obstaclestest
