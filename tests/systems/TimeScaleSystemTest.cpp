#include <gtest/gtest.h>

#include "systems/SystemsFixture.h"

namespace systemstest {
namespace {

class TimeScaleSystemTest : public SystemsFixture {
 protected:
  void SetUp() override { BuildScene(); }
};

TEST_F(TimeScaleSystemTest, StopsTimeInPauseAndInPlayWithoutConnectionOrInTheHint) {
  struct Case {
    const char* name;
    GameState state;
    bool connected;
    bool tutorialHint;
    float expectedScale;
  };
  const Case cases[] = {
      {"pause", GameState::Pause, true, false, 0.f},
      {"play, connected, no hint", GameState::Play, true, false, 1.f},
      {"play, connection lost", GameState::Play, false, false, 0.f},
      {"play, tutorial hint", GameState::Play, true, true, 0.f},
      {"start, connection lost", GameState::Start, false, false, 1.f},
      {"level complete, tutorial hint", GameState::LevelComplete, true, true, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager_->SetState(c.state);
    manager_->SetInternetConnection(c.connected);
    runState_->isTutorial = c.tutorialHint;
    engine::Time::SetTimeScale(1.f);
    Step();
    EXPECT_EQ(engine::Time::TimeScale(), c.expectedScale);
  }
}

// A stop made in play is the level's: leaving play for any state but a pause runs time at once,
// so the waits that follow (the restart's, the menus') end and the next level moves.
TEST_F(TimeScaleSystemTest, LeavingPlayRunsTimeAgainWhateverStoppedIt) {
  struct Case {
    const char* name;
    GameState next;
    bool hint;  // else a lost connection
  };
  const Case cases[] = {
      {"restart or quit during the hint", GameState::Start, true},
      {"restart or quit without connection", GameState::Start, false},
      {"level complete during the hint", GameState::LevelComplete, true},
      {"level failed without connection", GameState::LevelFailed, false},
      {"none during the hint", GameState::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlay();
    runState_->isTutorial = c.hint;
    manager_->SetInternetConnection(c.hint);
    Step(2);
    ASSERT_EQ(engine::Time::TimeScale(), 0.f);
    manager_->SetState(c.next);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "in the frame of the change";
    manager_->SetInternetConnection(true);
    runState_->isTutorial = false;
    Step();
    manager_->SetState(GameState::Play);
    Step();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "the next level runs";
  }
}

// The connection drops in play before the swipe window of the next obstacle opens: no swipe can
// be accepted then, so only the returning connection can start time again.
TEST_F(TimeScaleSystemTest, TimeRunsAgainWhenTheConnectionReturns) {
  StartPlay();
  manager_->SetInternetConnection(false);
  Step(3);
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);
  manager_->SetInternetConnection(true);
  Step();
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  Step(3);
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(TimeScaleSystemTest, AReturningConnectionLeavesTheTutorialHintHoldingTheGame) {
  StartPlay();
  runState_->isTutorial = true;
  manager_->SetInternetConnection(false);
  Step(2);
  manager_->SetInternetConnection(true);
  Step(2);
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);
}

TEST_F(TimeScaleSystemTest, OnlyAStopForTheConnectionIsUndoneByTheSystem) {
  StartPlay();
  runState_->isTutorial = true;
  Step();
  runState_->isTutorial = false;  // cleared without the hint's move
  Step(2);
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);
}

TEST_F(TimeScaleSystemTest, ClearsSlowMotionOutsidePlayOnly) {
  StartPlay();
  runState_->isSlowMotion = true;
  Step();
  EXPECT_TRUE(runState_->isSlowMotion);
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);

  // Without a connection the flag is left alone, also outside play.
  manager_->SetState(GameState::Start);
  manager_->SetInternetConnection(false);
  runState_->isSlowMotion = true;
  Step();
  EXPECT_TRUE(runState_->isSlowMotion);

  manager_->SetInternetConnection(true);
  Step();
  EXPECT_FALSE(runState_->isSlowMotion);
}

}  // namespace
}  // namespace systemstest
