#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "systems/SystemsFixture.h"

namespace systemstest {
namespace {

class InputSystemTest : public SystemsFixture {
 protected:
  // Frames of 1/128 s: 64 frames are exactly 0.5 s, so the time limit can be hit on the dot.
  static constexpr float Frame = 1.f / 128.f;

  void SetUp() override {
    backend_.SetFrameTime(Frame);
    BuildScene();
    StartPlay();
  }

  static glm::vec2 AtAngle(float degrees, float length = 100.f) {
    const float radians = glm::radians(degrees);
    return {length * std::cos(radians), length * std::sin(radians)};
  }
};

struct DirectionCase {
  const char* name;
  glm::vec2 travel;
  SwipeDirection expected;
};

TEST_F(InputSystemTest, ClassifiesTheEightDirectionsWithNarrowStraightSectors) {
  const DirectionCase cases[] = {
      {"10 degrees above right", AtAngle(10.f), SwipeDirection::Right},
      {"12 degrees above right", AtAngle(12.f), SwipeDirection::UpRight},
      {"10 degrees below right", AtAngle(-10.f), SwipeDirection::Right},
      {"straight up", {0.f, 100.f}, SwipeDirection::Up},
      {"80 degrees, left and up", AtAngle(100.f), SwipeDirection::Up},
      {"straight down (x is 0)", {0.f, -100.f}, SwipeDirection::Down},
      {"straight left", {-100.f, 0.f}, SwipeDirection::Left},
      {"up and left", AtAngle(135.f), SwipeDirection::UpLeft},
      {"down and right", AtAngle(-45.f), SwipeDirection::DownRight},
      {"down and left", AtAngle(-135.f), SwipeDirection::DownLeft},
      {"11 degrees left of down", AtAngle(-101.f), SwipeDirection::Down},
      {"13 degrees left of down", AtAngle(-103.f), SwipeDirection::DownLeft},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SwipeNow(c.travel);
    EXPECT_EQ(input_->swipeDirection, c.expected);
    EXPECT_EQ(PlayerComponent().direction, c.expected);
  }
}

TEST_F(InputSystemTest, TimeAndDistanceLimitsAreStrict) {
  struct LimitCase {
    const char* name;
    glm::vec2 travel;
    int framesHeld;
    SwipeDirection expected;
  };
  const LimitCase cases[] = {
      {"0.49 s, far enough", {100.f, 0.f}, 63, SwipeDirection::Right},
      {"exactly 0.5 s", {100.f, 0.f}, 64, SwipeDirection::None},
      {"longer than 0.5 s", {100.f, 0.f}, 90, SwipeDirection::None},
      {"exactly 30 pixels", {0.f, 30.f}, 3, SwipeDirection::None},
      {"30.01 pixels", {0.f, 30.01f}, 3, SwipeDirection::Up},
      {"no travel", {0.f, 0.f}, 3, SwipeDirection::None},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SwipeNow({-100.f, 0.f});  // a valid Left in between, so each case must overwrite it
    ASSERT_EQ(PlayerComponent().direction, SwipeDirection::Left);
    SwipeNow(c.travel, c.framesHeld);
    EXPECT_EQ(input_->swipeDirection, c.expected);
    EXPECT_EQ(PlayerComponent().direction, c.expected);
  }
  EXPECT_FLOAT_EQ(input_->gestureTime, 3 * Frame);
  EXPECT_FLOAT_EQ(input_->gestureDist, 0.f);
}

TEST_F(InputSystemTest, RecordsTheMeasurementsOfTheLastRelease) {
  SwipeNow({40.f, -30.f}, 5);
  EXPECT_EQ(input_->direction, glm::vec2(40.f, -30.f));
  EXPECT_FLOAT_EQ(input_->gestureDist, 50.f);
  EXPECT_FLOAT_EQ(input_->gestureTime, 5 * Frame);
  // Frames without a release copy the same result to the player again.
  PlayerComponent().direction = SwipeDirection::None;
  Step();
  EXPECT_EQ(PlayerComponent().direction, SwipeDirection::DownRight);
}

// A swipe that came whole within one long frame: the press is recorded in that frame, and the
// release, held over by the engine, is measured in the next.
TEST_F(InputSystemTest, ASwipeWithinOneFrameIsMeasuredInTheNext) {
  SwipeNow({100.f, 0.f});
  ASSERT_EQ(input_->swipeDirection, SwipeDirection::Right);

  const std::uint64_t frame = NextFrame();
  backend_.PressAt(frame, {100.f, 100.f});
  backend_.ReleaseAt(frame, {100.f, 300.f});
  Step();
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::Right);
  EXPECT_EQ(PlayerComponent().direction, SwipeDirection::Right);
  EXPECT_FLOAT_EQ(input_->gestureDist, 100.f) << "the release is not measured with its press";
  Step();
  EXPECT_EQ(input_->direction, glm::vec2(0.f, 200.f));
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::Up);
  EXPECT_EQ(PlayerComponent().direction, SwipeDirection::Up);
}

TEST_F(InputSystemTest, IgnoresInputOutsidePlayAndWithoutConnection) {
  SwipeNow({100.f, 0.f});
  ASSERT_EQ(PlayerComponent().direction, SwipeDirection::Right);

  // Without a connection the player's direction is not touched, not even re-copied.
  manager_->SetInternetConnection(false);
  PlayerComponent().direction = SwipeDirection::UpLeft;
  SwipeNow({0.f, 100.f});
  EXPECT_EQ(PlayerComponent().direction, SwipeDirection::UpLeft);
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::Right);

  // A press made while ignored is not recorded. Let the last recorded press grow old first (the
  // lost connection stopped game time, so start it again).
  manager_->SetInternetConnection(true);
  engine::Time::SetTimeScale(1.f);
  Step(70);
  manager_->SetInternetConnection(false);
  backend_.PressAt(NextFrame(), {100.f, 100.f});
  Step();
  manager_->SetInternetConnection(true);
  engine::Time::SetTimeScale(1.f);
  backend_.ReleaseAt(NextFrame(), {300.f, 100.f});
  Step();
  // Its press was never seen: the release is not measured (not even against the old press).
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::None);

  // Nor when the last press seen is recent enough to make a quick swipe of it: a swipe, then a
  // press in the menu and its release in play.
  SwipeNow({100.f, 0.f});
  ASSERT_EQ(input_->swipeDirection, SwipeDirection::Right);
  manager_->SetState(GameState::Start);
  backend_.PressAt(NextFrame(), {500.f, 900.f});
  Step();
  manager_->SetState(GameState::Play);
  backend_.ReleaseAt(NextFrame(), {500.f, 500.f});
  Step();
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::None);
  EXPECT_EQ(PlayerComponent().direction, SwipeDirection::None);

  manager_->SetState(GameState::LevelComplete);
  PlayerComponent().direction = SwipeDirection::UpLeft;
  SwipeNow({0.f, 100.f});
  EXPECT_EQ(PlayerComponent().direction, SwipeDirection::UpLeft);
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::None);
}

TEST_F(InputSystemTest, SlowMotionShortensTheMeasuredTime) {
  SwipeNow({100.f, 0.f}, 80);  // 0.625 s: too slow at full speed
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::None);

  engine::Time::SetTimeScale(0.5f);
  SwipeNow({100.f, 0.f}, 80);  // the same gesture measures 0.3125 s of game time
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::Right);
  EXPECT_FLOAT_EQ(input_->gestureTime, 80 * Frame * 0.5f);
}

// With a tolerance whose unit components are exact (a 3-4-5 triangle), a component lying exactly
// on the tolerance never gives a straight direction.
class InputSystemTieTest : public SystemsFixture {
 protected:
  void SetUp() override {
    BuildScene(0.6f);
    StartPlay();
  }
};

TEST_F(InputSystemTieTest, AComponentExactlyOnTheToleranceIsDiagonal) {
  SwipeNow({40.f, 30.f});  // n = (0.8, 0.6): |n.y| equals the tolerance
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::UpRight);
  SwipeNow({-40.f, -30.f});
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::DownLeft);
  SwipeNow({30.f, -40.f});  // n = (0.6, -0.8): |n.x| equals it
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::DownRight);
  SwipeNow({100.f, 59.f});  // just inside: straight
  EXPECT_EQ(input_->swipeDirection, SwipeDirection::Right);
}

}  // namespace
}  // namespace systemstest
