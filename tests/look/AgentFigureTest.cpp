/*
 * Dresses small skin templates with the jointed figure and checks its parts, colours and motion.
 * MakeSkinTemplate builds the old body, AgentFigure::Dress adds the figure and its animation
 * tracks to the template, and the motion tests then instantiate a copy and step the engine before
 * reading transforms. Order matters: a look or an offset of the geometry has to be set before
 * dressing, and a dressed template refuses a second dressing. Animator parameters, the split of
 * the geometry and the reduced motion setting are changed on the live copy, and their effect is
 * read after further frames.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/StoredSettings.h"
#include "engine/TemplateStore.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"

#include "look/AgentFigure.h"
#include "look/AgentLook.h"
#include "look/ReducedMotion.h"
#include "objects/Skin.h"
#include "objects/SkinGeometry.h"
#include "support/EngineFixture.h"

namespace {

using namespace lightfoot;
using engine::AnimationClip;

// A skin template as content writes them: an animator with a few moves (one squashes the
// geometry), the old body under Geometry/Whole and one piece beside it.
class AgentFigureTest : public testsupport::EngineFixture {
 protected:
  // Each call needs a template path of its own. The child names matter as well, because the tests
  // and the skin's tracks find these objects by path.
  engine::SceneObject& MakeSkinTemplate(const char* path, bool withVisor = true) {
    engine::TemplateStore& templates = Engine().Templates();
    engine::SceneObject* root = templates.Create(path, "Skin");
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState("Idle", AnimationClip("Idle", 1.f, true));
    animator->AddState("Run", AnimationClip("Run", 0.4f, true)).speedParameter = "speed";
    AnimationClip slide("Slide", 1.f);
    // The height falls from 1 at time 0 to 0.5 at time 1. Dressing has to drop this track, since
    // the figure bends by its joints instead.
    slide.AddTrack("Geometry", AnimationClip::Property::ScaleY,
                   engine::Curve::Linear(0, 1, 1, 0.5f));
    slide.AddTrack("Geometry", AnimationClip::Property::EulerX, engine::Curve::Linear(0, 0, 1, 10));
    // The slide's position comes from this parameter and not from passing time, so a test can hold
    // it at one point.
    animator->AddState("Slide", slide).timeParameter = "playback";
    animator->defaultState = "Idle";
    root->AddComponent<SkinGeometry>();
    root->AddComponent<Skin>();
    templates.CreateChild(*root, "Hitbox");
    engine::SceneObject* geometry = templates.CreateChild(*root, "Geometry");
    engine::SceneObject* whole = templates.CreateChild(*geometry, "Whole");
    auto mesh = [&](engine::SceneObject& parent, const char* name, const char* material,
                    engine::Color color) {
      auto* renderer = templates.CreateChild(parent, name)->AddComponent<engine::MeshRenderer>();
      renderer->mesh = engine::MeshKind::Capsule;
      renderer->material = {material, engine::MaterialKind::Lit, color, engine::Color::Clear()};
    };
    mesh(*whole, "Body", "Suit", {0.8f, 0.1f, 0.1f, 1.f});
    mesh(*whole, "Head", "Skin", {0.9f, 0.7f, 0.6f, 1.f});
    // A visor in the old body makes glasses on the figure, so tests that expect a bare face leave
    // it out.
    if (withVisor) mesh(*whole, "Visor", "Visor", {0.1f, 0.1f, 0.1f, 1.f});
    // This piece starts in the suit's red, which makes its later change to the skin colour
    // visible.
    mesh(*geometry, "Head", "Suit", {0.8f, 0.1f, 0.1f, 1.f});
    return *root;
  }
  // Returns null both for a path that does not exist and for an object without a renderer. Callers
  // that read through the result without a check rely on the path being right.
  static engine::MeshRenderer* RendererAt(engine::SceneObject& root, const std::string& path) {
    engine::Transform* found = root.GetTransform().Find(path);
    return found ? found->GetObject().GetComponent<engine::MeshRenderer>() : nullptr;
  }
  static const std::string Figure;
};
const std::string AgentFigureTest::Figure = "Figure/";

TEST_F(AgentFigureTest, DressingBuildsTheFigureInTheOldColoursWithTracksForEveryMove) {
  engine::SceneObject& skin = MakeSkinTemplate("Skins/Red");
  ASSERT_TRUE(AgentFigure::Dress(skin, Engine().Templates()));
  EXPECT_FALSE(AgentFigure::Dress(skin, Engine().Templates())) << "dressed once only";

  for (const char* joint : {"Hips", "Hips/Torso/Neck", "Hips/Torso/ShoulderL/ElbowL",
                            "Hips/Torso/ShoulderR/ElbowR", "Hips/HipL/KneeL", "Hips/HipR/KneeR"})
    EXPECT_NE(skin.GetTransform().Find(Figure + joint), nullptr) << joint;
  // The suit and skin colours come from the old body's materials, the visor makes glasses.
  EXPECT_EQ(RendererAt(skin, Figure + "Hips/Torso/Chest")->material.color,
            engine::Color(0.8f, 0.1f, 0.1f, 1.f));
  EXPECT_EQ(RendererAt(skin, Figure + "Hips/Torso/Neck/HeadMesh")->material.color,
            engine::Color(0.9f, 0.7f, 0.6f, 1.f));
  EXPECT_NE(RendererAt(skin, Figure + "Hips/Torso/Neck/Glasses"), nullptr);
  // The old body stays but draws nothing; the head piece of the split takes the skin colour.
  EXPECT_EQ(RendererAt(skin, "Geometry/Whole/Body")->mesh, engine::MeshKind::None);
  EXPECT_EQ(RendererAt(skin, "Geometry/Head")->material.color,
            engine::Color(0.9f, 0.7f, 0.6f, 1.f));

  const auto* animator = skin.GetComponent<engine::Animator>();
  // The template defines the first three states only; the others must have been added by dressing.
  for (const char* state : {"Idle", "Run", "Slide", "Victory", "KnockBack", "DeathRedCamera"})
    EXPECT_TRUE(animator->HasState(state)) << state;
  for (const engine::Animator::State& state : animator->states) {
    int figureTracks = 0;
    for (const AnimationClip::Track& track : state.clip.tracks) {
      // Matches at position 0 only, so this counts tracks whose path begins with the figure's
      // root.
      if (track.path.rfind(AgentFigure::RootPath, 0) == 0) ++figureTracks;
      EXPECT_FALSE(track.path == "Geometry" && track.property == AnimationClip::Property::ScaleY)
          << state.name << ": the figure bends instead of being squashed";
    }
    // Each move drives the full set of channels. A move with fewer would leave some joint without
    // a pose of its own.
    EXPECT_EQ(figureTracks, AgentClips::ChannelCount) << state.name;
  }
  // The authored lean of the slide stays.
  const engine::Animator::State& slide = animator->states[2];
  // The squash was the slide's first track; with it gone, the lean has moved to the front.
  EXPECT_EQ(slide.clip.tracks.front().path, "Geometry");
  EXPECT_EQ(slide.clip.tracks.front().property, AnimationClip::Property::EulerX);
}

// Every case sets all six accessory names and lists the parts that must and must not appear, as
// paths below the torso.
TEST_F(AgentFigureTest, TheSkinsLookChoosesColoursAndAccessories) {
  struct Case {
    const char *hat, *glasses, *mask, *backpack, *cape, *hair;
    std::vector<const char*> present, absent;
  };
  // An empty name asks for no accessory. The last case uses names the figure does not know, such
  // as "sombrero", and these must add nothing instead of failing or falling back to a known shape.
  const Case cases[] = {
      {"fedora",
       "",
       "",
       "jetpack",
       "long",
       "short",
       {"Neck/Brim", "Neck/Crown", "Tank", "Cape", "Neck/Hair"},
       {"Neck/Glasses", "Neck/EyeSlit", "Backpack"}},
      {"",
       "visor",
       "ninja",
       "pack",
       "",
       "long",
       {"Neck/Visor", "Neck/EyeSlit", "Backpack", "Flap"},
       {"Neck/Hair", "Neck/HairBack", "Cape", "Neck/Brim"}},  // the mask covers the hair
      {"sombrero",
       "monocle",
       "",
       "",
       "cloak",
       "none",
       {},
       {"Neck/Brim", "Neck/Cap", "Neck/Hair", "Neck/Glasses", "Cape", "Tank"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hat);
    // The counter gives every case a fresh template path. The visor is left out because it would
    // add glasses that the look did not ask for.
    engine::SceneObject& skin =
        MakeSkinTemplate(("Skins/Look" + std::to_string(n++)).c_str(), false);
    auto* look = skin.AddComponent<AgentLook>();
    look->suitColor = {0.1f, 0.2f, 0.9f, 1.f};
    look->hat = c.hat;
    look->glasses = c.glasses;
    look->mask = c.mask;
    look->backpack = c.backpack;
    look->cape = c.cape;
    look->hair = c.hair;
    ASSERT_TRUE(AgentFigure::Dress(skin, Engine().Templates()));
    const std::string torso = Figure + "Hips/Torso/";
    for (const char* part : c.present)
      EXPECT_NE(skin.GetTransform().Find(torso + part), nullptr) << part;
    for (const char* part : c.absent)
      EXPECT_EQ(skin.GetTransform().Find(torso + part), nullptr) << part;
    // The old body's suit is red, so finding the look's blue shows which of the two was used.
    EXPECT_EQ(RendererAt(skin, torso + "Chest")->material.color, look->suitColor)
        << "the look wins over the old body's suit";
  }
}

TEST_F(AgentFigureTest, ANewMoveBlendsInOverAFewFramesInsteadOfSnapping) {
  engine::SceneObject& skin = MakeSkinTemplate("Skins/Blend");
  ASSERT_TRUE(AgentFigure::Dress(skin, Engine().Templates()));
  engine::SceneObject* copy = Scene().Instantiate(skin);
  auto* animator = copy->GetComponent<engine::Animator>();
  engine::Transform* hips = copy->GetTransform().Find(Figure + "Hips");
  ASSERT_NE(hips, nullptr);
  // Half a second of idling lets the figure settle before its standing height is taken.
  StepSeconds(0.5f);
  const float standing = hips->localPosition.y;
  EXPECT_NEAR(standing, 0.945f, 0.01f);  // idle breathing around the rest height of 0.95

  // The slide is scrubbed by "playback"; held in its middle the hips are down at 0.42.
  animator->SetFloat("playback", 0.5f);
  animator->Play("Slide");
  Step(1);
  // Without a blend the hips would be at 0.42 after this single frame. The limits ask for a height
  // between 0.6 and just under the standing one.
  const float first = hips->localPosition.y;
  EXPECT_LT(first, standing - 0.005f) << "on its way down";
  EXPECT_GT(first, 0.6f) << "not there at once";
  Step(3);
  EXPECT_LT(hips->localPosition.y, first);
  // The blend has to be finished after its own length; the extra 0.05 seconds allow for whole
  // frames.
  StepSeconds(AgentFigure::BlendSeconds + 0.05f);
  EXPECT_NEAR(hips->localPosition.y, 0.42f, 1e-3f);
}

TEST_F(AgentFigureTest, ACapeHangsStandingAndLiftsOffTheLegsWhileRunning) {
  engine::SceneObject& skin = MakeSkinTemplate("Skins/Caped");
  skin.AddComponent<AgentLook>()->cape = "long";
  ASSERT_TRUE(AgentFigure::Dress(skin, Engine().Templates()));
  engine::SceneObject* copy = Scene().Instantiate(skin);
  engine::Transform* cape = copy->GetTransform().Find(Figure + "Hips/Torso/Cape");
  ASSERT_NE(cape, nullptr);
  StepSeconds(1.f);
  EXPECT_NEAR(cape->LocalEulerAngles().x, 0.f, 1.5f) << "standing, it only sways";
  copy->GetComponent<engine::Animator>()->Play("Run");
  // Both start outside the expected range of 5 to 15 degrees, so the first sample replaces them.
  float low = 90.f, high = -90.f;
  for (int frame = 0; frame < 60; ++frame) {
    Step(1);
    // The first half of the 60 frames is the cape's rise from hanging. Counting it would pull the
    // low value towards zero.
    if (frame < 30) continue;  // lifting
    low = std::min(low, cape->LocalEulerAngles().x);
    high = std::max(high, cape->LocalEulerAngles().x);
  }
  EXPECT_GT(low, 5.f) << "the hem stays off the legs";
  EXPECT_LT(high, 15.f);
  // A cape held at a fixed angle would pass both limits above, so the swing between them is
  // checked as well.
  EXPECT_GT(high - low, 2.f) << "it flutters";
}

// The split is owned by SkinGeometry, which switches objects on and off. The death look must work
// through the figure's object and the pieces' renderers, leaving those switches alone.
TEST_F(AgentFigureTest, ASplitModelShowsItsDeathWhileThePiecesKeepTheSplitsState) {
  engine::SceneObject& skin = MakeSkinTemplate("Skins/Death");
  ASSERT_TRUE(AgentFigure::Dress(skin, Engine().Templates()));
  engine::SceneObject* copy = Scene().Instantiate(skin);
  auto* figure = copy->GetComponent<AgentFigure>();
  auto* geometry = copy->GetComponent<SkinGeometry>();
  engine::SceneObject& figureObject = copy->GetTransform().Find("Figure")->GetObject();
  engine::SceneObject& whole = copy->GetTransform().Find("Geometry/Whole")->GetObject();
  engine::SceneObject& piece = copy->GetTransform().Find("Geometry/Head")->GetObject();
  auto* pieceRenderer = piece.GetComponent<engine::MeshRenderer>();
  auto* embers = copy->GetTransform()
                     .Find("Figure/Embers")
                     ->GetObject()
                     .GetComponent<engine::ParticleEffect>();
  Step(1);

  struct Case {
    AgentFigure::DeathLook look;
    bool figureShown, pieceDraws, embers;
  };
  using L = AgentFigure::DeathLook;
  // Pieces hides the figure and lets the split model draw. Scorched and Spotlight keep the figure
  // and silence the pieces, and embers burn for Scorched alone.
  for (Case c : {Case{L::Pieces, false, true, false}, Case{L::Scorched, true, false, true},
                 Case{L::Spotlight, true, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.look));
    // The geometry is divided before the look is chosen, and the result is read after frames have
    // run.
    geometry->Divide(true);
    figure->ShowDeath(c.look);
    Step(2);
    // The split itself is untouched by the look.
    EXPECT_FALSE(whole.ActiveSelf());
    EXPECT_TRUE(piece.ActiveSelf());
    EXPECT_EQ(figureObject.ActiveSelf(), c.figureShown);
    // The piece is hidden by disabling its renderer while its object stays active, so the split
    // still counts as made.
    EXPECT_EQ(pieceRenderer->IsEnabled(), c.pieceDraws);
    EXPECT_EQ(embers->IsPlaying(), c.embers);

    // Whole again: the figure shows, the hidden piece is ready to draw at the next split.
    geometry->Divide(false);
    // With the geometry whole, the same look that hid the figure before now shows it: the figure
    // gives way only while there are pieces to draw.
    figure->ShowDeath(L::Pieces);
    Step(1);
    EXPECT_TRUE(figureObject.ActiveSelf());
    EXPECT_FALSE(piece.ActiveSelf());
    EXPECT_TRUE(pieceRenderer->IsEnabled());
    EXPECT_FALSE(embers->IsPlaying());
  }
}

// The offset is taken over twice: once on the template while dressing, and then on the copy as the
// geometry moves.
TEST_F(AgentFigureTest, TheFigureStandsWhereTheGeometryIsMoved) {
  engine::SceneObject& skin = MakeSkinTemplate("Skins/Follow");
  skin.GetTransform().Find("Geometry")->localPosition = {0.f, 0.2f, 0.1f};
  ASSERT_TRUE(AgentFigure::Dress(skin, Engine().Templates()));
  EXPECT_EQ(skin.GetTransform().Find("Figure")->localPosition, glm::vec3(0.f, 0.2f, 0.1f));
  engine::SceneObject* copy = Scene().Instantiate(skin);
  engine::Transform* geometry = copy->GetTransform().Find("Geometry");
  geometry->localPosition = {0.f, 0.5f, 0.f};
  // Rotation has to follow too, so an animated lean of the geometry also tilts the figure.
  geometry->SetLocalEulerAngles({0.f, 0.f, 15.f});
  Step(1);
  engine::Transform* placed = copy->GetTransform().Find("Figure");
  EXPECT_EQ(placed->localPosition, glm::vec3(0.f, 0.5f, 0.f));
  EXPECT_NEAR(placed->LocalEulerAngles().z, 15.f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(AgentFigureTest, TakeOffStretchesASlideSquashesReducedMotionDoesNeither) {
  engine::SceneObject& skin = MakeSkinTemplate("Skins/Springy");
  ASSERT_TRUE(AgentFigure::Dress(skin, Engine().Templates()));
  engine::SceneObject* copy = Scene().Instantiate(skin);
  auto* animator = copy->GetComponent<engine::Animator>();
  auto* figure = copy->GetComponent<AgentFigure>();
  engine::Transform* root = copy->GetTransform().Find("Figure");
  StepSeconds(0.3f);
  // The figure may have a scale of its own when standing, so later heights are divided by this
  // one.
  const float rest = root->localScale.y;
  EXPECT_FLOAT_EQ(figure->SquashNow(), 1.f);

  struct Case {
    const char* move;
    bool taller;
  };
  for (const Case& c : {Case{"Jump", true}, Case{"Slide", false}}) {
    SCOPED_TRACE(c.move);
    animator->Play(c.move);
    // Half of the squash time is where the change is measured. One more full length then puts the
    // clock at one and a half times it, when the scale must be exactly 1 again.
    StepSeconds(AgentFigure::SquashSeconds * 0.5f);
    const float now = root->localScale.y / rest;
    // The two checks pin the direction: a jump must be more than 2% taller and not shorter, a
    // slide more than 2% shorter and not taller.
    EXPECT_EQ(now > 1.02f, c.taller) << now;
    EXPECT_EQ(now < 0.98f, !c.taller) << now;
    StepSeconds(AgentFigure::SquashSeconds);
    EXPECT_FLOAT_EQ(figure->SquashNow(), 1.f) << "back within its time";
    // Running for a while in between gives the next move a real change of state and a settled
    // figure to start from.
    animator->Play("Run");
    StepSeconds(0.3f);
  }

  // The setting is changed after the figure was made, so it must be read when the move starts or
  // plays, not just at creation.
  engine::CurrentSettings().SetInt(ReducedMotion::Key, 1);
  animator->Play("Jump");
  StepSeconds(AgentFigure::SquashSeconds * 0.5f);
  EXPECT_FLOAT_EQ(figure->SquashNow(), 1.f);
  engine::CurrentSettings().SetInt(ReducedMotion::Key, 0);
}

// Sinking the copy's root moves the whole figure with it, and only the lift can bring the feet
// back up.
TEST_F(AgentFigureTest, KeptAboveTheFloorTheFigureRisesOutOfADiveBelowIt) {
  engine::SceneObject& skin = MakeSkinTemplate("Skins/Diver");
  ASSERT_TRUE(AgentFigure::Dress(skin, Engine().Templates()));
  engine::SceneObject* copy = Scene().Instantiate(skin);
  auto* figure = copy->GetComponent<AgentFigure>();
  // A dive's anchor is 0.6 under the floor: the whole model goes down with it.
  copy->GetTransform().localPosition = {0.f, -0.6f, 0.f};
  StepSeconds(0.3f);
  engine::Transform* knee = copy->GetTransform().Find(Figure + "Hips/HipL/KneeL");
  EXPECT_LT(knee->Position().y, 0.f) << "without a floor the legs go under";
  // The floor is given as a world height, here 0, and takes effect with the next frame.
  figure->KeepAbove(0.f);
  Step(1);
  // The root is 0.6 too low, so the lift has to be about that much. The tolerance leaves room for
  // the pose, whose lowest point is not exactly at the root.
  EXPECT_NEAR(figure->Lift(), 0.6f, 0.08f);
  // The foot is taken to be 0.45 below the knee, so the knee's height less 0.45 may be at most
  // 0.05 under the floor.
  EXPECT_GT(knee->Position().y - 0.45f, -0.05f) << "the feet stand on the floor";
  copy->GetTransform().localPosition = {0.f, 0.f, 0.f};
  // The floor is still set, so the lift must be worked out anew from the present height instead of
  // staying at 0.6.
  Step(1);
  EXPECT_LT(figure->Lift(), 0.03f) << "standing, next to nothing to lift";
}

TEST_F(AgentFigureTest, TheHeadHasAFaceAndTheHandsAreMittens) {
  // Without a visor nothing from the old body adds to what is on the head.
  engine::SceneObject& skin = MakeSkinTemplate("Skins/Faced", /*withVisor=*/false);
  ASSERT_TRUE(AgentFigure::Dress(skin, Engine().Templates()));
  engine::MeshRenderer* face = RendererAt(skin, Figure + "Hips/Torso/Neck/Face");
  ASSERT_NE(face, nullptr);
  // Two eyes, two brows and a mouth, on the front of the head (+z).
  EXPECT_EQ(face->customMesh->TriangleCount(), 5u * 12u);
  // A single point at or behind 0.1 would mean that a feature sits inside the head or on the wrong
  // side of it.
  for (const glm::vec3& p : face->customMesh->positions) EXPECT_GT(p.z, 0.1f);
  engine::MeshRenderer* hand = RendererAt(skin, Figure + "Hips/Torso/ShoulderL/ElbowL/Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->mesh, engine::MeshKind::Custom);
  // A box has six sides of two triangles each, so three boxes make 36 triangles, just as the five
  // of the face make 60.
  EXPECT_EQ(hand->customMesh->TriangleCount(), 3u * 12u) << "palm, fingers and a thumb";
}

}  // namespace
