/*
 * Builds collectable level objects and small helper components by hand in a scene, runs frames and
 * checks what happened to them. The pickup tests share one path: a volume is made and its parts
 * are attached, a listener is added to a GameManager event, the player is moved in, out and in
 * again, and then the event count and the state of the parts are compared. The parts have to be
 * wired before the first step, because the pickup works on them at the moment of contact. The
 * later tests need no player and cover foreign volumes, rotation, following and animation events.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Text.h"

#include "objects/AnimationEventProvider.h"
#include "objects/AnimationEventTrigger.h"
#include "objects/Booster.h"
#include "objects/Clue.h"
#include "objects/Gift.h"
#include "objects/Key.h"
#include "objects/LockRotation.h"
#include "objects/ObjectsFixture.h"
#include "objects/Rotate.h"
#include "objects/SetPosition.h"

namespace {

using namespace lightfoot;

class PickupsTest : public testsupport::ObjectsFixture {
 protected:
  engine::SceneObject* Part(engine::SceneObject& parent, const std::string& name) {
    return Scene().CreateObject(name, &parent.GetTransform());
  }
  engine::ParticleEffect* Effect(engine::SceneObject& parent, const std::string& name) {
    auto* effect = Part(parent, name)->AddComponent<engine::ParticleEffect>();
    // A lifetime of half a second outlasts the few frames that follow a pickup, so a splash that
    // was started can still be seen playing when the checks run.
    effect->burst = 5;
    effect->lifetime = 0.5f;
    return effect;
  }
  // Runs the player through the pickup twice (out and back in).
  void RunThroughTwice(glm::vec3 at) {
    // Two frames are given at each place because contacts are found in physics steps: one frame of
    // 1/60 s may hold no step of 0.02 s, while two frames (0.033 s) hold at least one.
    PlacePlayer(at);
    Step(2);
    // Far outside the volume, so the return below is a new entry that the physics reports again.
    PlacePlayer({0, 0, -100});
    Step(2);
    PlacePlayer(at);
    Step(2);
  }
};

TEST_F(PickupsTest, KeyIsPickedUpOnce) {
  MakePlayer();
  engine::SceneObject& holder = MakeVolume("Key", {0, 0, 4});
  auto* key = holder.AddComponent<Key>();
  key->aura = Effect(holder, "Aura");
  key->splash = Effect(holder, "Splash");
  key->key = Part(holder, "Model");
  // A looping effect does not end by itself, so an empty, stopped aura after the run can come from
  // the pickup alone.
  key->aura->loop = true;
  key->aura->Play();
  int events = 0;
  // The listener captures locals by reference, so the event must not be raised once the test body
  // has ended.
  GameManager::OnHitKey.Add([&](Key& hit) {
    EXPECT_EQ(&hit, key);
    ++events;
  });
  RunThroughTwice({0, 0, 4});
  // The physics reports both entries, so a count of one means that the key itself remembers it was
  // taken.
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(key->enter);
  EXPECT_EQ(key->aura->ParticleCount(), 0u);  // stopped and cleared
  EXPECT_FALSE(key->aura->IsPlaying());
  EXPECT_TRUE(key->splash->IsPlaying());
  EXPECT_FALSE(key->key->ActiveSelf());
}

TEST_F(PickupsTest, ClueIsPickedUpOnceAndHidesItsHint) {
  MakePlayer();
  engine::SceneObject& holder = MakeVolume("Clue", {0, 0, 4});
  auto* clue = holder.AddComponent<Clue>();
  clue->shine = Part(holder, "Shine");
  clue->part = Part(holder, "Letter");
  clue->tutorialLeft = Part(holder, "Left");
  clue->tutorialRight = Part(holder, "Right");
  clue->splash = Effect(holder, "Splash");
  clue->isLeftSide = true;
  // The hint is switched on before the run; otherwise the check that it is hidden afterwards would
  // prove nothing.
  clue->ShowTutorial(true);
  EXPECT_TRUE(clue->tutorialLeft->ActiveSelf());
  EXPECT_FALSE(clue->tutorialRight->ActiveSelf());
  int events = 0;
  GameManager::OnHitClue.Add([&](Clue&) { ++events; });
  RunThroughTwice({0, 0, 4});
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(clue->part->ActiveSelf());
  EXPECT_FALSE(clue->shine->ActiveSelf());
  EXPECT_FALSE(clue->tutorialLeft->ActiveSelf());
  EXPECT_TRUE(clue->splash->IsPlaying());
}

TEST_F(PickupsTest, ClueHintFollowsTheLetterSide) {
  engine::SceneObject* holder = Scene().CreateObject("Clue");
  auto* clue = holder->AddComponent<Clue>();
  clue->tutorialLeft = Part(*holder, "Left");
  clue->tutorialRight = Part(*holder, "Right");
  // The second pass begins with the left hint still showing, so ShowTutorial has to switch one
  // hint off as well as the other on.
  for (bool left : {true, false}) {
    clue->isLeftSide = left;  // the obstacle system sets it for Left, UpLeft and DownLeft anchors
    clue->ShowTutorial(true);
    EXPECT_EQ(clue->tutorialLeft->ActiveSelf(), left);
    EXPECT_EQ(clue->tutorialRight->ActiveSelf(), !left);
  }
  clue->ShowTutorial(false);
  EXPECT_FALSE(clue->tutorialLeft->ActiveSelf());
  EXPECT_FALSE(clue->tutorialRight->ActiveSelf());
}

TEST_F(PickupsTest, BoosterIsPickedUpOnceByContactOrDirectly) {
  MakePlayer();
  engine::SceneObject& holder = MakeVolume("Booster", {0, 0, 4});
  auto* booster = holder.AddComponent<Booster>();
  booster->type = Booster::Type::Shield;
  booster->booster = Part(holder, "Model");
  booster->splash = Effect(holder, "Splash");
  // Collecting the types instead of a count lets a single comparison check both how often the
  // event came and what it carried.
  std::vector<Booster::Type> applied;
  GameManager::OnBooster.Add([&](Booster& hit) { applied.push_back(hit.type); });
  RunThroughTwice({0, 0, 4});
  // The direct call comes after the contact has used the booster up, so it must not add a second
  // entry to the list.
  booster->OnTrigger();
  EXPECT_EQ(applied, std::vector<Booster::Type>{Booster::Type::Shield});
  EXPECT_FALSE(booster->booster);  // the model is destroyed
  EXPECT_TRUE(booster->splash->IsPlaying());
}

TEST_F(PickupsTest, GiftShowsItsRewardAndIsPickedUpOnce) {
  MakePlayer();
  engine::SceneObject& holder = MakeVolume("Gift", {0, 0, 4});
  auto* gift = holder.AddComponent<Gift>();
  gift->label = Part(holder, "Label")->AddComponent<engine::Text>();
  gift->gift = Part(holder, "Ordinary");
  gift->final = Part(holder, "Final");
  gift->splash = Effect(holder, "Splash");
  gift->Setup(false, 30);
  EXPECT_EQ(gift->label->text, "+30");
  EXPECT_TRUE(gift->gift->ActiveSelf());
  EXPECT_FALSE(gift->final->ActiveSelf());
  // A second Setup has to undo the first completely: the ordinary model goes off, the final one
  // comes on, and a reward of 0 still gets its plus sign.
  gift->Setup(true, 0);
  EXPECT_EQ(gift->label->text, "+0");
  EXPECT_TRUE(gift->IsFinal());
  EXPECT_EQ(gift->Reward(), 0);
  EXPECT_FALSE(gift->gift->ActiveSelf());
  EXPECT_TRUE(gift->final->ActiveSelf());
  int events = 0;
  GameManager::OnGift.Add([&](Gift&) { ++events; });
  RunThroughTwice({0, 0, 4});
  EXPECT_EQ(events, 1);
  // Both models are gone after the pickup, including the ordinary one that Setup had already
  // hidden.
  EXPECT_FALSE(gift->gift);
  EXPECT_FALSE(gift->final);
}

TEST_F(PickupsTest, PickupsIgnoreOtherObjects) {
  engine::SceneObject& holder = MakeVolume("Key", {0, 0, 0});
  auto* key = holder.AddComponent<Key>();
  auto* booster = holder.AddComponent<Booster>();
  engine::SceneObject& other = MakeVolume("Crate", {0, 0, 0});
  // The handlers are called directly because the physics does not report two volumes without the
  // player's tag to each other. What is tested is the check each pickup makes on the object it is
  // handed.
  key->OnTriggerContact(*other.GetComponent<engine::Collider>());
  booster->OnTriggerContact(*other.GetComponent<engine::Collider>());
  EXPECT_FALSE(key->enter);
  EXPECT_FALSE(booster->hit);
}

TEST_F(PickupsTest, RotateSpinsAboutTheVerticalKeepingItsTilt) {
  engine::SceneObject* spinner = Scene().CreateObject("Coin");
  // The tilt must differ from zero: with x at 0, a turn about the object's own leaning axis would
  // give the same result as one about the vertical.
  spinner->GetTransform().SetEulerAngles({20, 0, 0});
  spinner->AddComponent<Rotate>();
  backend_.SetFrameTime(0.05f);
  Step(1);  // starts (and turns a first 5 degrees)
  Step(2);
  glm::vec3 euler = spinner->GetTransform().EulerAngles();
  EXPECT_NEAR(euler.x, 20.f, 1e-3f);
  // Three frames of 0.05 s at 5 degrees each, which is 100 degrees per second, give 15.
  EXPECT_NEAR(euler.y, 15.f, 1e-3f);
}

TEST_F(PickupsTest, LockRotationAndSetPositionHoldTheirObject) {
  engine::SceneObject* parent = Scene().CreateObject("Parent");
  engine::SceneObject* locked = Scene().CreateObject("Locked", &parent->GetTransform());
  locked->AddComponent<LockRotation>();
  engine::SceneObject* target = Scene().CreateObject("Target");
  target->GetTransform().localPosition = {1, 2, 3};
  engine::SceneObject* follower = Scene().CreateObject("Follower");
  auto* follow = follower->AddComponent<SetPosition>();
  follow->target = &target->GetTransform();
  follow->offset = {0, 1, 0};
  // The first frame lets both components start while the parent is still unturned, so that is the
  // rotation to be held.
  Step(1);
  parent->GetTransform().SetEulerAngles({0, 90, 0});
  target->GetTransform().localPosition = {5, 0, 0};
  Step(1);
  EXPECT_LT(engine::EulerFromQuat(locked->GetTransform().Rotation()).y, 1e-3f);
  // The target's new place (5, 0, 0) plus the offset (0, 1, 0).
  EXPECT_EQ(follower->GetTransform().Position(), glm::vec3(5, 1, 0));
  Scene().Destroy(target);
  Step(2);  // a missing target leaves the follower where it is
  EXPECT_EQ(follower->GetTransform().Position(), glm::vec3(5, 1, 0));
}

TEST_F(PickupsTest, AnimationEventComponentsHearTheirClips) {
  engine::SceneObject* holder = Scene().CreateObject("Animated");
  auto* trigger = holder->AddComponent<AnimationEventTrigger>();
  auto* provider = holder->AddComponent<AnimationEventProvider>();
  int triggered = 0;
  std::vector<std::string> ids;
  trigger->animationEvent.Add([&] { ++triggered; });
  provider->animationEvent.Add([&](const std::string& id) { ids.push_back(id); });
  engine::AnimationClip clip("Open", 1.f);
  // The function name decides who hears the event: "OnAnimationEvent" has no argument and reaches
  // the trigger, while "Event" passes its string on to the provider.
  clip.AddEvent(0.1f, "OnAnimationEvent").AddEvent(0.2f, "Event", "doors");
  auto* animator = holder->AddComponent<engine::Animator>();
  // Nothing asks for a state to be played; the first one added starts by itself.
  animator->AddState("Open", clip);
  // Half a second passes the events at 0.1 s and 0.2 s a single time.
  StepSeconds(0.5f);
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(ids, std::vector<std::string>{"doors"});
}

}  // namespace
