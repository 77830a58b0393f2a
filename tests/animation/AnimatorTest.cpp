/*
 * Checks two ways of playing clips, the state-driven Animator and the simpler Animation, by
 * advancing frames and comparing the pose, the state names and the log with what the curves and
 * transitions call for. Tests build clips in code, or in the last test from JSON, give them to a
 * component on a scene object, then step the engine. The fixture fixes a frame at 0.1 s, so ten
 * steps are one second; the expected positions and event times depend on that value.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Fields.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"

#include "support/EngineFixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::Curve;

class EventLog : public engine::ComponentOf<EventLog, engine::AnimationEventReceiver> {
 public:
  std::vector<std::string> heard;
  void OnClipEvent(std::string_view function, std::string_view argument) override {
    // An event without an argument still gets the colon, so it is recorded as "Start:".
    heard.push_back(std::string(function) + ":" + std::string(argument));
  }
};

// Moves the animated object itself along x from 0 to 10 over the whole clip, so x is ten times the
// normalized time: a 2 s clip stands at 2.5 after 0.5 s.
AnimationClip Slide(std::string name, float length, bool loop = false) {
  AnimationClip clip(std::move(name), length, loop);
  clip.AddTrack("", AnimationClip::Property::PositionX, Curve::Linear(0, 0, length, 10));
  return clip;
}

class AnimatorTest : public testsupport::EngineFixture {
 protected:
  AnimatorTest() { backend_.SetFrameTime(0.1f); }
  // Also keeps the new object in the fixture so that a test can read its transform. The object is
  // already active here, so states are added to a live animator; tests that need the states in
  // place first build an inactive object themselves.
  Animator* MakeAnimator() {
    object = Scene().CreateObject("Character");
    auto* animator = object->AddComponent<Animator>();
    return animator;
  }
  engine::SceneObject* object = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlaysByName) {
  engine::SceneObject* holder = Scene().CreateObject("Character");
  // Inactive while it is set up, because the animator enters its default state on activation. Run
  // is added second, so the check below shows that defaultState decides, not the order of adding.
  holder->SetActive(false);
  auto* animator = holder->AddComponent<Animator>();
  animator->AddState("Idle", AnimationClip("IdleClip", 1.f, true));
  animator->AddState("Run", AnimationClip({}, 0.5f, true));
  animator->defaultState = "Run";
  EXPECT_EQ(animator->GetCurrentClip(), nullptr);  // not created yet
  holder->SetActive(true);
  EXPECT_EQ(animator->CurrentClipName(), "Run");  // a clip without a name takes the state's
  animator->Play("Idle");
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(animator->CurrentClipName(), "IdleClip");
  EXPECT_EQ(animator->GetCurrentClip(1), nullptr);  // one layer only
  animator->Play("Jump");
  EXPECT_TRUE(log_.Contains("Animator on Character has no state Jump!"));
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayingTheCurrentStateAgainDoesNotRestartIt) {
  Animator* animator = MakeAnimator();
  animator->AddState("Run", Slide("Run", 2.f));
  animator->Play("Run");
  // Five frames are 0.5 s of a 2 s clip, hence 0.25.
  Step(5);
  EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-4f);
  animator->Play("Run");
  EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-4f);
  animator->Play("Run", 0.f);  // an explicit time restarts it
  EXPECT_NEAR(animator->NormalizedTime(), 0.f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedAndSpeedParameterScalePlayback) {
  Animator* animator = MakeAnimator();
  Animator::State& run = animator->AddState("Run", Slide("Run", 10.f));
  run.speedParameter = "speed";
  animator->SetFloat("speed", 2.f);
  animator->speed = 0.5f;
  animator->Play("Run");
  Step(10);  // one second of game time at 2 x 0.5
  EXPECT_NEAR(object->GetTransform().localPosition.x, 1.f, 1e-3f);
  // A zero factor freezes the clip: another second passes and x stays at 1.
  animator->SetFloat("speed", 0.f);
  Step(10);
  EXPECT_NEAR(object->GetTransform().localPosition.x, 1.f, 1e-3f);
  // Parameters that were never set read as 0 and false.
  EXPECT_EQ(animator->GetFloat("unknown"), 0.f);
  EXPECT_FALSE(animator->GetBool("unknown"));
}

TEST_F(AnimatorTest, PlaybackParameterScrubsTheMove) {
  Animator* animator = MakeAnimator();
  Animator::State& move = animator->AddState("Jump", Slide("Jump", 4.f));
  move.timeParameter = "playback";
  animator->Play("Jump");
  // The values go up and then back down, so the pose must follow the parameter and not the elapsed
  // time.
  for (float playback : {0.25f, 0.75f, 0.5f}) {
    animator->SetFloat("playback", playback);
    Step(1);
    EXPECT_NEAR(object->GetTransform().localPosition.x, 10.f * playback, 1e-3f) << playback;
    EXPECT_NEAR(animator->NormalizedTime(), playback, 1e-4f);
  }
}

TEST_F(AnimatorTest, TransitionsOnABoolAndAtTheEndOfAClip) {
  Animator* animator = MakeAnimator();
  animator->AddState("Closed", AnimationClip("Closed", 1.f, true));
  animator->AddState("Opening", Slide("Opening", 0.5f));
  animator->AddState("Open", AnimationClip("Open", 1.f, true));
  animator->AddTransition("Closed", "Opening", "open", true);
  // Has no parameter to wait for; the last argument holds it back until the Opening clip has
  // ended.
  animator->AddTransition("Opening", "Open", {}, true, true);
  // An empty source name is not tied to one state; here it brings the animator back from Open when
  // the bool turns false.
  animator->AddTransition("", "Closed", "open", false);
  Step(3);
  EXPECT_EQ(animator->CurrentStateName(), "Closed");
  animator->SetBool("open", true);
  Step(1);
  EXPECT_EQ(animator->CurrentStateName(), "Opening");
  // 0.6 s outlasts the 0.5 s clip. Open has no tracks, so nothing moves x away from 10 afterwards.
  Step(6);
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  EXPECT_NEAR(object->GetTransform().localPosition.x, 10.f, 1e-3f);  // ended on the last pose
  animator->SetBool("open", false);
  Step(1);
  EXPECT_EQ(animator->CurrentStateName(), "Closed");
}

TEST_F(AnimatorTest, ClipEventsReachReceiversOncePerPass) {
  Animator* animator = MakeAnimator();
  auto* events = object->AddComponent<EventLog>();
  AnimationClip clip("Wave", 1.f, true);
  clip.AddEvent(0.f, "Start").AddEvent(0.45f, "Event", "step");
  animator->AddState("Wave", clip);
  Step(4);  // 0.4 s: only the event at the start
  EXPECT_EQ(events->heard, (std::vector<std::string>{"Start:"}));
  // The second pass would reach the middle event only at 1.45 s, so it is heard once.
  Step(8);  // 1.2 s: the middle event, then the start of the second loop
  EXPECT_EQ(events->heard, (std::vector<std::string>{"Start:", "Event:step", "Start:"}));
}

TEST_F(AnimatorTest, ClipPlayerPlaysOnceOrLoops) {
  engine::SceneObject* panel = Scene().CreateObject("Panel");
  auto* animation = panel->AddComponent<engine::Animation>();
  animation->AddClip(Slide("SkinTabExpand", 0.5f));
  AnimationClip idle("SkinTabIdle", 1.f, true);
  // Scale y grows from 1 to 2 in one second; 1.5 s wraps to 0.5 s and gives 1.5.
  idle.AddTrack("", AnimationClip::Property::ScaleY, Curve::Linear(0, 1, 1, 2));
  animation->AddClip(idle);
  EXPECT_TRUE(animation->Play("SkinTabExpand"));
  EXPECT_TRUE(animation->IsPlaying("SkinTabExpand"));
  Step(6);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_NEAR(panel->GetTransform().localPosition.x, 10.f, 1e-3f);
  animation->Play("SkinTabIdle");
  Step(15);  // 1.5 s into a 1 s loop
  EXPECT_TRUE(animation->IsPlaying("SkinTabIdle"));
  EXPECT_NEAR(panel->GetTransform().localScale.y, 1.5f, 1e-3f);
  EXPECT_FALSE(animation->Play("Missing"));
  EXPECT_TRUE(log_.Contains("Animation on Panel has no clip Missing!"));
}

TEST_F(AnimatorTest, ClipPlayerOnRealTimeRunsWhileTheGameIsPaused) {
  engine::SceneObject* panel = Scene().CreateObject("Panel");
  auto* animation = panel->AddComponent<engine::Animation>();
  animation->AddClip(Slide("Pop", 1.f));
  animation->unscaledTime = true;
  animation->Play("Pop");
  // Scaled time stands still from here on, so only real time can bring the clip to its middle.
  Engine().GetTime().timeScale = 0.f;
  Step(5);
  EXPECT_NEAR(panel->GetTransform().localPosition.x, 5.f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(AnimatorTest, StatesAndClipsReadFromData) {
  const engine::Json data = engine::Json::parse(R"({
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true}},
      {"name": "Wave", "clip": {"name": "WaveClip", "length": 2,
        "tracks": [{"path": "", "property": "PositionY", "curve": {"keys": [[0, 0], [2, 4]]}}]}}
    ],
    "transitions": [{"from": "Idle", "to": "Wave", "parameter": "wave"}],
    "defaultState": "Idle"
  })");
  engine::SceneObject* holder = Scene().CreateObject("Waver");
  // The record must be read before activation, so that its states and default are there when the
  // animator starts.
  holder->SetActive(false);
  auto* animator = holder->AddComponent<Animator>();
  engine::ReadContext context("waver.json");
  ASSERT_TRUE(engine::ReadRecord(data, *animator, context));
  holder->SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  animator->SetBool("wave", true);
  // The transition has to act before the clip advances in the first frame; starting one frame late
  // would leave y near 1.7.
  Step(10);  // one second
  EXPECT_EQ(animator->CurrentClipName(), "WaveClip");
  // Halfway along a curve with flat tangents at both keys.
  EXPECT_NEAR(holder->GetTransform().localPosition.y, 2.f, 1e-3f);
  EXPECT_EQ(engine::WriteRecord(*animator)["states"][1]["clip"]["tracks"][0]["property"],
            "PositionY");
}

}  // namespace
