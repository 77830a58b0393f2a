/*
 * Exercises things that break, split, open or shoot, each built by hand from bare scene objects.
 * The first half covers panes and walls, their fading fragments, an agent body swapped for pieces
 * and elevator doors. The second half follows the firing sequence of two guns on a fine clock,
 * counting live bullets and particle bursts. A typical test changes state through a component's
 * own call, runs frames and then looks at active flags, materials and object counts; what must
 * happen at once is checked before the first step.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"

#include "objects/CameraDeathRenderer.h"
#include "objects/DestructibleFrags.h"
#include "objects/DestructibleObject.h"
#include "objects/ElevatorController.h"
#include "objects/ObjectsFixture.h"
#include "objects/SkinGeometry.h"
#include "objects/Turret.h"

namespace {

using namespace lightfoot;

class BreakablesTest : public testsupport::ObjectsFixture {
 protected:
  // A pane under an obstacle: solid, three fragments (inactive) and a Glass trigger.
  DestructibleObject& MakePane() {
    obstacle = Scene().CreateObject("Obstacle");
    // Away from the origin, so that fragments which lost their parent's offset on detaching would
    // show up at z 0 instead of 10.
    obstacle->GetTransform().localPosition = {0, 0, 10};
    engine::SceneObject* part = Scene().CreateObject("Pane", &obstacle->GetTransform());
    part->tag = "DestructibleObject";
    auto* pane = part->AddComponent<DestructibleObject>();
    engine::SceneObject* solid = Scene().CreateObject("Solid", &part->GetTransform());
    pane->solid = solid->AddComponent<engine::MeshRenderer>();
    pane->solid->material.color = engine::Color(0.5f, 0.8f, 1.f, 0.6f);
    engine::SceneObject* fragsObject = Scene().CreateObject("Frags", &part->GetTransform());
    auto* frags = fragsObject->AddComponent<DestructibleFrags>();
    for (int i = 0; i < 3; ++i)
      Scene()
          .CreateObject("Frag", &fragsObject->GetTransform())
          ->AddComponent<engine::MeshRenderer>();
    // Collects the renderers, so the three children have to exist by now.
    frags->Setup();
    fragsObject->SetActive(false);
    pane->frags = frags;
    auto* trigger = part->AddComponent<Trigger>();
    trigger->type = Trigger::Type::Glass;
    pane->trigger = trigger;
    return *pane;
  }
  engine::SceneObject* obstacle = nullptr;
};

TEST_F(BreakablesTest, BreakFalseOnAnIntactPartChangesNothing) {
  DestructibleObject& pane = MakePane();
  // A real break would add four objects, so an equal count shows that no fading copy was spawned.
  size_t objects = Scene().ObjectCount();
  pane.Break(false);
  Step(1);
  EXPECT_FALSE(pane.IsBroken());
  EXPECT_TRUE(pane.solid->GetObject().ActiveSelf());
  EXPECT_FALSE(pane.frags->GetObject().ActiveSelf());
  EXPECT_EQ(Scene().ObjectCount(), objects);
  EXPECT_EQ(pane.TriggerType(), Trigger::Type::Glass);
}

// A location names its wall material; only a material the game knows replaces the wall's own,
// so a bare or unknown name no longer turns the wall plain white.
TEST_F(BreakablesTest, WallKeepsItsTemplateMaterialUnlessTheLocationGivesARealOne) {
  const engine::Color own(0.5f, 0.8f, 1.f, 0.6f);
  const struct {
    const char* name;
    engine::Color expected;
    engine::MaterialKind kind;
  } cases[] = {
      {"", own, engine::MaterialKind::Lit},
      {"NoSuchMaterial", own, engine::MaterialKind::Lit},
      {"Wall", {0.56f, 0.34f, 0.27f, 1.f}, engine::MaterialKind::Lit},
      {"LabWall", {0.86f, 0.9f, 0.93f, 1.f}, engine::MaterialKind::Lit},
      {"concrete", {0.55f, 0.55f, 0.53f, 1.f}, engine::MaterialKind::Lit},
      {"glass", {0.62f, 0.85f, 1.f, 0.4f}, engine::MaterialKind::Transparent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DestructibleObject& wall = MakePane();
    engine::Material given;  // what the obstacle system passes: the location's name only
    given.name = c.name;
    wall.Setup(given);
    EXPECT_EQ(wall.solid->material.color, c.expected);
    EXPECT_EQ(wall.solid->material.kind, c.kind);
    // Each known material's colour differs from own, so the colour alone tells whether the name
    // must change too. A kept material has no name, as MakePane sets only its colour.
    const bool replaced = c.expected != own;
    EXPECT_EQ(wall.solid->material.name, replaced ? c.name : "")
        << "named as the location names it";
  }
}

TEST_F(BreakablesTest, BreakingLeavesFragmentsBehindAndAFadingCopyForOneSecond) {
  DestructibleObject& pane = MakePane();
  DestructibleFrags* frags = pane.frags.Get();
  size_t objects = Scene().ObjectCount();
  pane.Break(true);
  EXPECT_TRUE(pane.IsBroken());
  EXPECT_FALSE(pane.solid->GetObject().ActiveSelf());
  EXPECT_TRUE(frags->GetObject().ActiveSelf());
  EXPECT_EQ(frags->GetTransform().Parent(), nullptr);  // detached, where it broke
  EXPECT_EQ(frags->GetTransform().Position(), glm::vec3(0, 0, 10));
  EXPECT_TRUE(frags->isFadingOut);
  EXPECT_EQ(Scene().ObjectCount(), objects + 4);  // the copy and its three fragments

  // The copy shares the solid's material among its fragments and fades it.
  DestructibleFrags* copy = nullptr;
  for (auto* candidate : Scene().FindAll<DestructibleFrags>())
    if (candidate != frags) copy = candidate;
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->HasMaterial());
  EXPECT_FLOAT_EQ(copy->initialTransparency, 0.6f);
  EXPECT_EQ(copy->renderers.size(), 3u);
  // The copy must fade its own three renderers; handles still aimed at the original would fade the
  // fragments that stay.
  EXPECT_NE(copy->renderers[0].Get(), frags->renderers[0].Get());
  // A handle turns false once its object is destroyed, while the raw copy pointer would dangle.
  engine::Handle<DestructibleFrags> copyHandle(copy);
  StepSeconds(0.75f);
  // Half of the 1.5 s fade has passed: 0.6 * (1 - 0.75 / 1.5) = 0.3. The tolerance of 0.02 covers
  // 0.05 s either way.
  EXPECT_NEAR(copy->material.color.a, 0.6f * 0.5f, 0.02f);
  EXPECT_NEAR(copy->renderers[2]->material.color.a, copy->material.color.a, 1e-6f);
  // At 1.05 s the copy is gone although its fade would run to 1.5 s.
  StepSeconds(0.3f);
  EXPECT_FALSE(copyHandle);  // gone after 1 s
  EXPECT_TRUE(pane.frags);   // the fragments stay (they have no material, so they do not fade)
  EXPECT_FALSE(frags->HasMaterial());
}

TEST_F(BreakablesTest, FragmentsFadeToNothingOverOneAndAHalfSeconds) {
  engine::SceneObject* object = Scene().CreateObject("Frags");
  auto* frags = object->AddComponent<DestructibleFrags>();
  engine::Material glass;
  glass.color = engine::Color(1, 1, 1, 0.8f);
  frags->SetMaterial(glass);
  // Fading needs a material and this flag; no Setup and no renderers are involved here.
  frags->isFadingOut = true;
  StepSeconds(1.6f);
  // Exactly zero shows that alpha is held at the bottom: unclamped, 1.6 s would give 0.8 * (1 -
  // 1.6 / 1.5), about -0.05.
  EXPECT_EQ(frags->material.color.a, 0.f);
  EXPECT_EQ(frags->material.color.r, 1.f);
}

TEST_F(BreakablesTest, DivideSwapsTheWholeBodyForItsPieces) {
  engine::SceneObject* model = Scene().CreateObject("Agent");
  // Divide works on the model's second child, so Armature has to be created before Mesh.
  Scene().CreateObject("Armature", &model->GetTransform());
  engine::SceneObject* mesh = Scene().CreateObject("Mesh", &model->GetTransform());
  std::vector<engine::SceneObject*> parts;
  for (const char* name : {"Body", "Head", "Arm"})
    parts.push_back(Scene().CreateObject(name, &mesh->GetTransform()));
  // The first part is the whole body and the rest are its pieces, hidden until divided.
  parts[1]->SetActive(false);
  parts[2]->SetActive(false);
  auto* geometry = model->AddComponent<SkinGeometry>();
  geometry->Divide(true);
  EXPECT_EQ(geometry->parts.size(), 3u);
  EXPECT_FALSE(parts[0]->ActiveSelf());
  EXPECT_TRUE(parts[1]->ActiveSelf());
  EXPECT_TRUE(parts[2]->ActiveSelf());
  geometry->Divide(false);
  EXPECT_TRUE(parts[0]->ActiveSelf());
  EXPECT_FALSE(parts[1]->ActiveSelf());
  EXPECT_FALSE(parts[2]->ActiveSelf());

  engine::SceneObject* plain = Scene().CreateObject("Plain");
  Scene().CreateObject("Only", &plain->GetTransform());
  auto* none = plain->AddComponent<SkinGeometry>();
  none->Divide(true);  // no second child: nothing to divide
  EXPECT_TRUE(none->parts.empty());
}

TEST_F(BreakablesTest, ElevatorDoorsFollowIsOpen) {
  engine::SceneObject* elevator = Scene().CreateObject("Elevator");
  auto* controller = elevator->AddComponent<ElevatorController>();
  engine::SceneObject* doors = Scene().CreateObject("Doors", &elevator->GetTransform());
  auto* animator = doors->AddComponent<engine::Animator>();
  animator->AddState("Closed", engine::AnimationClip("Closed", 1.f, true));
  animator->AddState("Open", engine::AnimationClip("Open", 1.f, true));
  // One bool drives both transitions, and the animator acts on it as frames run, hence a step
  // before each state check.
  animator->AddTransition("", "Open", "open", true);
  animator->AddTransition("", "Closed", "open", false);
  controller->doorsAnimator = animator;
  controller->wallRenderer = elevator->AddComponent<engine::MeshRenderer>();
  controller->SetIsOpen(true);
  Step(1);
  EXPECT_TRUE(controller->IsOpen());
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  controller->SetIsOpen(false);
  Step(1);
  EXPECT_EQ(animator->CurrentStateName(), "Closed");
  controller->SetPos(0.4f);
  EXPECT_FLOAT_EQ(animator->GetFloat("pos"), 0.4f);
  engine::Material wall;
  wall.name = "CityWall";
  controller->SetMaterial(wall);
  EXPECT_EQ(controller->wallRenderer->material.name, "CityWall");
}

class CameraDeathTest : public testsupport::ObjectsFixture {
 protected:
  CameraDeathTest() {
    // Frames of 0.01 s let the checkpoints fall just before and after a shot, such as 0.49 and
    // 0.52 around 0.5.
    backend_.SetFrameTime(0.01f);
    bullet = Engine().Templates().Create("Props/Bullet", "Bullet");
    // Built inactive, as a template copy is: the renderer wakes once its guns exist.
    engine::SceneObject* holder = Scene().CreateObject("CameraDeath");
    holder->SetActive(false);
    renderer = holder->AddComponent<CameraDeathRenderer>();
    renderer->leftTurret = MakeTurret("Left", *holder);
    renderer->rightTurret = MakeTurret("Right", *holder);
    renderer->hitParticles = holder->AddComponent<engine::ParticleEffect>();
    // One particle living a single frame, so that the effect has stopped before the second hit
    // 0.25 s later and the two can be told apart.
    renderer->hitParticles->burst = 1;
    renderer->hitParticles->lifetime = 0.01f;
    renderer->hitParticles->duration = 0.01f;
    renderer->hitParticles->rate = 0.f;
    holder->SetActive(true);
  }
  // Wraps the turret in a Gun object, which is what gets hidden and shown. Bullets are parented to
  // the turret itself, so its child count is the number of live bullets.
  Turret* MakeTurret(const std::string& name, engine::SceneObject& holder) {
    engine::SceneObject* parent = Scene().CreateObject(name + "Gun", &holder.GetTransform());
    engine::SceneObject* object = Scene().CreateObject(name, &parent->GetTransform());
    auto* turret = object->AddComponent<Turret>();
    turret->bulletPrefab = bullet;
    turret->bulletParent = &object->GetTransform();
    turret->shotAnimation = object->AddComponent<engine::Animation>();
    turret->shotAnimation->AddClip(engine::AnimationClip("Shot", 0.1f));
    return turret;
  }
  int Bullets(Turret& turret) const { return int(turret.GetTransform().ChildCount()); }

  engine::SceneObject* bullet = nullptr;
  CameraDeathRenderer* renderer = nullptr;
};

TEST_F(CameraDeathTest, GunsAreHiddenUntilPlayAndAtEveryRunStart) {
  EXPECT_FALSE(renderer->leftTurret->GetTransform().Parent()->GetObject().ActiveSelf());
  renderer->Play();
  EXPECT_TRUE(renderer->leftTurret->GetTransform().Parent()->GetObject().ActiveSelf());
  // Begins in Play so that going to Start is a real change of state.
  GameManager& game = MakeGameManager(GameState::Play);
  game.SetState(GameState::Start);
  EXPECT_FALSE(renderer->rightTurret->GetTransform().Parent()->GetObject().ActiveSelf());
}

TEST_F(CameraDeathTest, FiringSequenceTimesTwoVolleysAndTwoHits) {
  Turret& left = *renderer->leftTurret;
  Turret& right = *renderer->rightTurret;
  int hits = 0;
  bool wasPlaying = false;
  renderer->Play();
  std::vector<std::pair<int, int>> shots;  // bullets alive per gun at checkpoints
  // Runs frames up to an absolute engine time, which serves as time since Play because the test
  // takes no step before it. The 1e-6 keeps rounding from adding an extra frame. A hit is a rise
  // of IsPlaying from one frame to the next, so one that falls in frames run outside this lambda
  // would be missed.
  auto at = [&](float seconds) {
    while (Engine().GetTime().time + 1e-6 < seconds) {
      Step(1);
      bool playing = renderer->hitParticles->IsPlaying();
      if (playing && !wasPlaying) ++hits;
      wasPlaying = playing;
    }
    shots.emplace_back(Bullets(left), Bullets(right));
  };
  at(0.49f);
  at(0.52f);  // left fires at 0.5
  at(0.67f);  // right 0.15 s later
  at(0.77f);  // second volley at 0.75
  at(0.95f);
  // Left fires at 0.5 and 0.75, right at 0.65 and 0.9; no bullet has expired by 0.95.
  EXPECT_EQ(shots, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}));
  at(1.6f);
  // The first left bullet went at 1.5 and the second lasts until 1.75.
  EXPECT_EQ(Bullets(left), 1);  // bullets last 1 s
  at(2.f);
  // The last bullet, fired by the right gun at 0.9, expired at 1.9.
  EXPECT_EQ(Bullets(left) + Bullets(right), 0);
  EXPECT_EQ(hits, 2);  // at 1.0 and 1.25
  EXPECT_FALSE(renderer->IsFiring());
  EXPECT_TRUE(left.shotAnimation->GetClip("Shot") != nullptr);
}

TEST_F(CameraDeathTest, PlayingTwiceWithinTheDelayRestartsTheSequence) {
  Turret& left = *renderer->leftTurret;
  renderer->Play();
  StepSeconds(0.3f);
  renderer->Play();
  StepSeconds(0.3f);  // 0.6 s after the first Play, 0.3 s after the second
  // Without the restart the first Play would have fired at 0.5 already.
  EXPECT_EQ(Bullets(left), 0);
  StepSeconds(0.25f);
  // One shot is due 0.55 s after the second Play. Had the first sequence gone on as well, shots at
  // 0.5, 0.75 and 0.8 would make three.
  EXPECT_EQ(Bullets(left), 1);
  StepSeconds(1.5f);
  EXPECT_FALSE(renderer->IsFiring());
}

}  // namespace
