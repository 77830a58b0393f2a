/*
 * Feeds scripted swipes to the real input and movement systems and checks how a swipe is accepted,
 * refused or replaced, and how the resulting move runs through its phases. In the release frame a
 * swipe passes from the touch backend through the input system to the movement system, which
 * announces it, fills the player component and requests an animation that the recorder collects.
 * The move then goes from Start through Move and End back to None. Tests compare the announced
 * swipes with the direction really played, since the swipe helper can make the two differ.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"

#include "systems/SystemsFixture.h"

namespace systemstest {
namespace {

using ::testing::ElementsAre;

class PlayerMovementSystemTest : public SystemsFixture {
 protected:
  void SetUp() override {
    BuildScene();
    StartPlay();
    // Besides the direction, the listener notes the move state at the moment of the announcement,
    // which shows whether the move had already begun.
    GameManager::OnSwipe.Add([this](SwipeDirection direction) {
      swipes_.push_back(direction);
      stateAtSwipe_.push_back(PlayerComponent().moveState);
    });
  }

  // Pixels of finger travel with y pointing up. Diagonals have equal parts on both axes, so
  // neither axis outweighs the other, and None gives no travel.
  static glm::vec2 Travel(SwipeDirection direction) {
    switch (direction) {
      case SwipeDirection::Right:
        return {100.f, 0.f};
      case SwipeDirection::Left:
        return {-100.f, 0.f};
      case SwipeDirection::Up:
        return {0.f, 100.f};
      case SwipeDirection::Down:
        return {0.f, -100.f};
      case SwipeDirection::UpRight:
        return {100.f, 100.f};
      case SwipeDirection::UpLeft:
        return {-100.f, 100.f};
      case SwipeDirection::DownRight:
        return {100.f, -100.f};
      case SwipeDirection::DownLeft:
        return {-100.f, -100.f};
      case SwipeDirection::None:
        break;
    }
    return {0.f, 0.f};
  }

  // Returns with the release frame already run, 4 frames for the default of 3 held, so the effects
  // of the swipe can be checked without another step.
  void SwipeTowards(SwipeDirection direction, int framesHeld = 3) {
    SwipeNow(Travel(direction), framesHeld);
  }

  // Steps until the player's move state is `state` (at most `limit` frames); returns the frames.
  int StepUntil(MoveState state, int limit = 600) {
    // Steps before it looks, so at least one frame passes even if the state already holds, and the
    // result includes the frame in which the state appeared.
    for (int frames = 1; frames <= limit; ++frames) {
      Step();
      if (PlayerComponent().moveState == state) return frames;
    }
    // This failure does not end the test; the caller goes on with `limit` as its frame count.
    ADD_FAILURE() << "move state not reached";
    return limit;
  }

  std::vector<SwipeDirection> swipes_;
  // Matches swipes_ entry for entry.
  std::vector<MoveState> stateAtSwipe_;
};

TEST_F(PlayerMovementSystemTest, AcceptedSwipesAreAnnouncedThenStartMoveAndAnimation) {
  recorder_->seen.clear();
  // Started by hand so that the check below can show that the swipe stopped it.
  sound_->PlaySound(0);
  SwipeTowards(SwipeDirection::Right);

  EXPECT_THAT(swipes_, ElementsAre(SwipeDirection::Right));
  // The running sound makes way for the move sound.
  EXPECT_TRUE(sound_->IsSoundPlaying(1));
  EXPECT_FALSE(sound_->IsSoundPlaying(0));
  EXPECT_THAT(stateAtSwipe_, ElementsAre(MoveState::None));  // raised before the move starts
  const lightfoot::Player& player = PlayerComponent();
  EXPECT_EQ(player.moveState, MoveState::Start);
  EXPECT_EQ(player.move.direction, SwipeDirection::Right);
  EXPECT_EQ(player.anchor, AnchorAt(1));
  // The full duration from the fixture's move table, still uncounted because the move is waiting
  // out its delay.
  EXPECT_FLOAT_EQ(player.moveTime, 0.5f);
  // The movement step of the same frame already spent one frame of the delay.
  EXPECT_NEAR(player.moveDelayTime, 0.1f - 1.f / 60.f, 1e-5f);
  ASSERT_NE(movement_->move, nullptr);
  EXPECT_EQ(movement_->move->direction, SwipeDirection::Right);
  EXPECT_EQ(movement_->dir, SwipeDirection::Right);
  // Requested in the release frame, so the animation pass of that frame sees it.
  ASSERT_EQ(recorder_->seen.size(), 1u);
  // Right has the value 1, which gives the clip name "Move1" and also selects anchor 1 above.
  EXPECT_EQ(recorder_->seen[0].animation, "Move1");
  EXPECT_FLOAT_EQ(recorder_->seen[0].speed, 1.5f);
  Step();
  EXPECT_EQ(recorder_->seen.size(), 1u);  // one frame only
}

TEST_F(PlayerMovementSystemTest, AnchoredMovesWaitTravelHoldAndReturn) {
  SwipeTowards(SwipeDirection::Right);
  engine::Transform& transform = PlayerTransform();

  // The delay (0.1 s) passes without travel.
  Step(4);
  // With the release frame, five frames have been spent: 5/60 s is about 0.083 s, still short of
  // the 0.1 s delay.
  EXPECT_EQ(transform.localPosition, glm::vec3(0.f));
  EXPECT_EQ(PlayerComponent().moveState, MoveState::Start);

  // Approach by moveSpeed × dt per frame until within 0.1 of the anchor.
  StepUntil(MoveState::Move);
  EXPECT_LE(glm::distance(transform.localPosition, AnchorAt(1)), 0.1f);
  // The lower bound shows that the character stays where it came within reach and is not snapped
  // onto the anchor.
  EXPECT_GT(glm::distance(transform.localPosition, AnchorAt(1)), 0.05f);

  // Held for the move's duration, without moving.
  const glm::vec3 held = transform.localPosition;
  const int holdFrames = StepUntil(MoveState::End);
  // Half a second at 60 frames per second is 30 frames; the tolerance of one absorbs rounding in
  // the countdown.
  EXPECT_NEAR(holdFrames, 30, 1);
  EXPECT_EQ(transform.localPosition, held);

  // Back towards the return point (anchor 4) until within 0.3 of it.
  StepUntil(MoveState::None);
  EXPECT_LE(glm::distance(transform.localPosition, AnchorAt(4)), 0.3f);

  // At rest the character settles on the home position by dt per frame.
  const float before = glm::distance(transform.localPosition, config_.mainAnchor);
  Step(60);
  const float after = glm::distance(transform.localPosition, config_.mainAnchor);
  EXPECT_LT(after, before * 0.5f);
  EXPECT_EQ(PlayerComponent().moveState, MoveState::None);
}

// In this mode the system leaves the position alone, so the test moves the transform itself. The
// offsets lie just inside the two reaches: 0.09 against 0.1 at the anchor and 0.29 against 0.3 at
// the return point.
TEST_F(PlayerMovementSystemTest, InRootModeOnlyTimeAndOutsideMotionAdvanceThePhases) {
  config_.characterMotionMode = lightfoot::CharactersAnimationMode::Root;
  SwipeTowards(SwipeDirection::Left);
  engine::Transform& transform = PlayerTransform();
  // Sixty frames are far longer than the delay, so it is the distance to the anchor alone that
  // holds the move in Start.
  Step(60);
  EXPECT_EQ(transform.localPosition, glm::vec3(0.f));
  EXPECT_EQ(PlayerComponent().moveState, MoveState::Start);

  // The animation's motion brings the character near the anchor.
  transform.localPosition = AnchorAt(2) + glm::vec3(0.f, 0.09f, 0.f);
  Step();
  EXPECT_EQ(PlayerComponent().moveState, MoveState::Move);
  EXPECT_NEAR(StepUntil(MoveState::End), 30, 1);
  // Time does not end this phase: the character is still about two units from the return point, so
  // End lasts until the test moves it there.
  Step(30);
  EXPECT_EQ(PlayerComponent().moveState, MoveState::End);
  EXPECT_EQ(transform.localPosition, AnchorAt(2) + glm::vec3(0.f, 0.09f, 0.f));

  transform.localPosition = AnchorAt(4) + glm::vec3(0.29f, 0.f, 0.f);
  Step();
  EXPECT_EQ(PlayerComponent().moveState, MoveState::None);
  // At rest there is no drift towards home either, unlike in the anchored mode.
  Step(10);
  EXPECT_EQ(transform.localPosition, AnchorAt(4) + glm::vec3(0.29f, 0.f, 0.f));
}

TEST_F(PlayerMovementSystemTest, RejectedSwipesAreSilentAndSkipThatFramesMoveStep) {
  for (auto& move : config_.playerMoves) move.duration = 100.f;  // hold for the whole test
  SwipeTowards(SwipeDirection::Right);
  StepUntil(MoveState::Move);
  swipes_.clear();

  struct Case {
    const char* name;
    std::function<void()> reject;
    std::function<void()> undo;
  };
  lightfoot::Player& player = PlayerComponent();
  // Each case sets up one reason to refuse and then takes it back, so the reasons are tested one
  // at a time. No animation system runs in this group, so the clip stays at Run unless a case
  // changes it by hand.
  const Case cases[] = {
      {"a move clip plays", [&] { animator_->Play("Move1"); }, [&] { animator_->Play("Run"); }},
      {"no clip at all", [&] { animator_->StopPlayback(); }, [&] { animator_->Play("Run"); }},
      {"tutorial obstacle, panel not open yet", [&] { manager_->ObstacleHasTutorial = true; },
       [&] { manager_->ObstacleHasTutorial = false; }},
      {"out of swipe range",
       [&] {
         // Both conditions are needed for a refusal, so undoing the first one is enough to admit
         // swipes again.
         config_.allowJumpOutOfRange = false;
         player.isInSwipeRange = false;
       },
       [&] { config_.allowJumpOutOfRange = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.reject();
    sound_->PlaySound(0);
    Swipe({540.f, 960.f}, glm::vec2{540.f, 960.f} + Travel(SwipeDirection::Up), 3);
    // The swipe is held for three frames, which puts the release in the fourth and lets the move
    // time be read just before it.
    Step(3);
    const float beforeRelease = player.moveTime;
    Step();  // the release
    // Exact equality is intended: a refused release skips the countdown for that one frame, and
    // the next frame resumes it.
    EXPECT_EQ(player.moveTime, beforeRelease);
    EXPECT_EQ(player.moveState, MoveState::Move);
    EXPECT_EQ(player.move.direction, SwipeDirection::Right);
    EXPECT_TRUE(sound_->IsSoundPlaying(0));
    Step();
    EXPECT_LT(player.moveTime, beforeRelease);
    c.undo();
  }
  EXPECT_TRUE(swipes_.empty());
}

TEST_F(PlayerMovementSystemTest, UnmeasuredReleasesNeverReplayTheLastSwipe) {
  SwipeTowards(SwipeDirection::Right);
  ASSERT_THAT(swipes_, ElementsAre(SwipeDirection::Right));

  // A tap inside one frame: the player's direction still says Right.
  const std::uint64_t frame = NextFrame();
  // Press and release fall in the same frame, so no travel is ever measured for this touch.
  backend_.PressAt(frame, {100.f, 100.f});
  backend_.ReleaseAt(frame, {100.f, 100.f});
  Step();
  // Confirms the premise: the old direction is still stored, so a system going by that value alone
  // would announce Right a second time.
  ASSERT_EQ(PlayerComponent().direction, SwipeDirection::Right);
  EXPECT_THAT(swipes_, ElementsAre(SwipeDirection::Right));

  // A release while the connection is lost (a tap on the connection screen).
  manager_->SetInternetConnection(false);
  SwipeTowards(SwipeDirection::Up);
  EXPECT_THAT(swipes_, ElementsAre(SwipeDirection::Right));

  // The same swipe now succeeds, which shows that the lost connection caused the refusal and not
  // the swipe.
  manager_->SetInternetConnection(true);
  SwipeTowards(SwipeDirection::Up);
  EXPECT_THAT(swipes_, ElementsAre(SwipeDirection::Right, SwipeDirection::Up));
}

TEST_F(PlayerMovementSystemTest, TutorialsAndSwipeRangeAdmitTheRightSwipes) {
  // The panel is open: accepted.
  manager_->ObstacleHasTutorial = true;
  gameScreen_->tutorialShown = true;
  SwipeTowards(SwipeDirection::Right);
  EXPECT_THAT(swipes_, ElementsAre(SwipeDirection::Right));

  // In range with jumps out of range forbidden: accepted.
  config_.allowJumpOutOfRange = false;
  PlayerComponent().isInSwipeRange = true;
  // Follows without waiting for the first move to end, because a move in progress does not block a
  // new swipe.
  SwipeTowards(SwipeDirection::Left);
  EXPECT_THAT(swipes_, ElementsAre(SwipeDirection::Right, SwipeDirection::Left));

  // During the tutorial only the prescribed move counts.
  runState_->isTutorial = true;
  runState_->tutorialMove = SwipeDirection::Down;
  // Refused as it differs from the prescribed Down, so the list below gains one entry from these
  // two swipes.
  SwipeTowards(SwipeDirection::Up);
  SwipeTowards(SwipeDirection::Down);
  EXPECT_THAT(swipes_,
              ElementsAre(SwipeDirection::Right, SwipeDirection::Left, SwipeDirection::Down));
  EXPECT_EQ(PlayerComponent().move.direction, SwipeDirection::Down);
}

TEST_F(PlayerMovementSystemTest, TheHelperPlaysTheImportantMoveButAnnouncesTheSwipe) {
  config_.correctSwipeChance = 100;
  // The important move must be among the related moves of the swiped direction to be taken. Here
  // UpRight is, and it wins even though Right was correct already.
  Related(SwipeDirection::Right).related = {SwipeDirection::Up, SwipeDirection::UpRight};
  runState_->importantMove = SwipeDirection::UpRight;
  runState_->correctMoves = {SwipeDirection::Right};  // the swipe itself was correct
  recorder_->seen.clear();
  SwipeTowards(SwipeDirection::Right);

  EXPECT_THAT(swipes_, ElementsAre(SwipeDirection::Right));
  EXPECT_EQ(PlayerComponent().move.direction, SwipeDirection::UpRight);
  EXPECT_EQ(PlayerComponent().anchor, AnchorAt(5));
  EXPECT_THAT(recorder_->Names(), ElementsAre("Move5"));
  EXPECT_FALSE(log_.ContainsSubstring("Swipe helper"));
}

TEST_F(PlayerMovementSystemTest, HelperTakesTheLastCorrectRelatedMoveAndLogsEachStep) {
  config_.correctSwipeChance = 100;
  // UpLeft is related but not correct, and Right is correct but not related, so Up and Down alone
  // qualify. The log shows the move passing from Left to Up and then on to Down.
  Related(SwipeDirection::Left).related = {SwipeDirection::Up, SwipeDirection::UpLeft,
                                           SwipeDirection::Down};
  runState_->importantMove = SwipeDirection::DownRight;  // not among Left's related moves
  runState_->correctMoves = {SwipeDirection::Down, SwipeDirection::Up, SwipeDirection::Right};
  SwipeTowards(SwipeDirection::Left);

  EXPECT_THAT(swipes_, ElementsAre(SwipeDirection::Left));
  EXPECT_EQ(PlayerComponent().move.direction, SwipeDirection::Down);
  EXPECT_TRUE(log_.Contains("Swipe helper: Left => Up"));
  EXPECT_TRUE(log_.Contains("Swipe helper: Up => Down"));
  // Shuffled in place, same moves.
  std::vector<SwipeDirection> moves = runState_->correctMoves;
  // Sorting by enum value, Right 1, Up 3 and Down 4, makes the comparison independent of the
  // shuffled order.
  std::sort(moves.begin(), moves.end());
  EXPECT_THAT(moves, ElementsAre(SwipeDirection::Right, SwipeDirection::Up, SwipeDirection::Down));
}

TEST_F(PlayerMovementSystemTest, ACorrectSwipeIsOnlyEverTurnedToTheImportantMove) {
  config_.correctSwipeChance = 100;
  Related(SwipeDirection::Right).related = {SwipeDirection::Up};
  runState_->correctMoves = {SwipeDirection::Right, SwipeDirection::Up};
  SwipeTowards(SwipeDirection::Right);
  EXPECT_EQ(PlayerComponent().move.direction, SwipeDirection::Right);
  EXPECT_FALSE(log_.ContainsSubstring("Swipe helper"));
  // The untouched order shows that the helper did not even shuffle the list for a swipe that was
  // correct.
  EXPECT_THAT(runState_->correctMoves, ElementsAre(SwipeDirection::Right, SwipeDirection::Up));
}

// This fits a roll from 0 to 100 inclusive that corrects when it is not above the chance: 0 still
// matches one roll in 101, 100 matches every roll and the fixture's -1 matches none.
TEST_F(PlayerMovementSystemTest, ZeroChanceStillCorrectsAboutOneSwipeIn101) {
  config_.correctSwipeChance = 0;
  Related(SwipeDirection::Left).related = {SwipeDirection::Up};
  runState_->correctMoves = {SwipeDirection::Up};
  // Ten times 101, which gives the expected count of 10.
  const int swipes = 1010;
  int corrected = 0;
  for (int i = 0; i < swipes; ++i) {
    SwipeTowards(SwipeDirection::Left, 1);
    if (PlayerComponent().move.direction == SwipeDirection::Up) ++corrected;
  }
  ASSERT_EQ(static_cast<int>(swipes_.size()), swipes);
  // Ties the log to the outcome: one line for each corrected swipe and none for the others.
  EXPECT_EQ(log_.Count("Swipe helper: Left => Up"), corrected);
  // Expected 10; far from 0 and far from every swipe.
  EXPECT_GE(corrected, 2);
  EXPECT_LE(corrected, 25);
}

TEST_F(PlayerMovementSystemTest, AMissingMoveRecordIsReportedAndTheMoveGoesOn) {
  for (auto& move : config_.playerMoves) move.duration = 100.f;
  SwipeTowards(SwipeDirection::Right);
  StepUntil(MoveState::Move);
  swipes_.clear();
  std::erase_if(config_.playerMoves,
                [](const auto& move) { return move.direction == SwipeDirection::Up; });

  Swipe({540.f, 960.f}, glm::vec2{540.f, 960.f} + Travel(SwipeDirection::Up), 3);
  Step(3);
  const float beforeRelease = PlayerComponent().moveTime;
  Step();
  EXPECT_TRUE(log_.Contains("Move Up not found!"));
  EXPECT_TRUE(swipes_.empty());
  // The system's own pointer is cleared, while the player component still holds the Right move and
  // keeps running it.
  EXPECT_EQ(movement_->move, nullptr);
  EXPECT_EQ(PlayerComponent().move.direction, SwipeDirection::Right);
  EXPECT_LT(PlayerComponent().moveTime, beforeRelease);  // the movement step still ran
}

TEST_F(PlayerMovementSystemTest, StateChangesResetTheCharacterAndRequestAnimations) {
  SwipeTowards(SwipeDirection::Up);
  // Long enough to pass the delay and leave the home position, so that the reset below has
  // something to undo.
  Step(20);
  ASSERT_NE(PlayerComponent().moveState, MoveState::None);
  recorder_->seen.clear();

  manager_->SetState(GameState::Start);
  // The position and the move state are reset inside SetState. The animation request shows up one
  // frame later, when the recorder runs.
  EXPECT_EQ(PlayerTransform().localPosition, config_.mainAnchor);
  EXPECT_EQ(PlayerComponent().moveState, MoveState::None);
  EXPECT_EQ(movement_->currentAnimation, "Idle");
  Step();
  EXPECT_THAT(recorder_->Names(), ElementsAre("Idle"));

  manager_->SetState(GameState::Play);
  Step();
  EXPECT_THAT(recorder_->Names(), ElementsAre("Idle", "Run"));

  // Resuming from a pause leaves the animation alone.
  manager_->SetState(GameState::Pause);
  Step();
  manager_->SetState(GameState::Play);
  Step();
  EXPECT_THAT(recorder_->Names(), ElementsAre("Idle", "Run"));
  EXPECT_EQ(movement_->currentAnimation, "Run");
}

TEST_F(PlayerMovementSystemTest, NothingMovesOutsidePlay) {
  SwipeTowards(SwipeDirection::Up);
  manager_->SetState(GameState::LevelComplete);
  // A copy and not a reference, so that it keeps the values from before the 30 frames.
  const lightfoot::Player before = PlayerComponent();
  Step(30);
  EXPECT_EQ(PlayerComponent().moveState, before.moveState);
  EXPECT_EQ(PlayerComponent().moveDelayTime, before.moveDelayTime);
  // The move was still in its delay when play ended, so the character had not left the origin.
  EXPECT_EQ(PlayerTransform().localPosition, glm::vec3(0.f));
  SwipeTowards(SwipeDirection::Down);
  EXPECT_THAT(swipes_, ElementsAre(SwipeDirection::Up));
}

}  // namespace
}  // namespace systemstest
