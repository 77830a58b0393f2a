/*
 * Runs the scene-wide look through real headless frames and checks what it leaves in the scene.
 * The fixtures lay out a camera, the timing zone and, for the second group, a jointed player, then
 * add the director and step it. A test next changes an input (a static game event, a stored
 * setting, a transform), steps again, and reads materials, meshes, positions and render settings.
 * The object pointers are shared through the fixture and stay null until a build method has run,
 * so each test builds first.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/StoredSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"

#include "core/GameManager.h"
#include "look/AgentFigure.h"
#include "look/LookEffects.h"
#include "look/ReducedMotion.h"
#include "look/TimingMarker.h"
#include "staging/LookDirector.h"
#include "support/EngineFixture.h"
#include "systems/ObstacleSystem.h"

namespace {

using namespace lightfoot;

// The scene-wide look without a game manager: a camera, the timing zone's objects and the
// director.
class LookDirectorTest : public testsupport::EngineFixture {
 protected:
  // Creates bare objects only. The bands, the marker and the flash that tests look up later come
  // from the look components during the frames stepped here, so anything the director should find
  // at its start has to exist before this call.
  LookDirector& Build() {
    cameraObject = Scene().CreateObject("MainCamera");
    cameraObject->GetTransform().localPosition = {0.f, 4.4f, -6.5f};
    cameraObject->AddComponent<engine::Camera>();
    zone = Scene().CreateObject("TimingZone");
    green = Scene().CreateObject("Green", &zone->GetTransform());
    red = Scene().CreateObject("Red", &zone->GetTransform());
    auto* director = Scene().CreateObject("Look")->AddComponent<LookDirector>();
    Step(2);
    return *director;
  }
  // Looks the band up by path below the holder, so a missing or renamed child gives null rather
  // than a crash. Callers that dereference the result directly rely on an earlier test having
  // checked the name.
  engine::MeshRenderer* Band(engine::SceneObject* holder, const char* name) {
    engine::Transform* found = holder->GetTransform().Find(std::string("Bands/") + name);
    return found ? found->GetObject().GetComponent<engine::MeshRenderer>() : nullptr;
  }
  engine::SceneObject *cameraObject = nullptr, *zone = nullptr, *green = nullptr, *red = nullptr;
};

TEST_F(LookDirectorTest, TheMarkerTellsMomentsApartAndTheSettingSwitchesItsPalette) {
  Build();
  engine::MeshRenderer* good = Band(green, "GoodBand");
  engine::MeshRenderer* rings = Band(green, "GoodRings");
  engine::MeshRenderer* bad = Band(red, "BadBand");
  engine::MeshRenderer* hatch = Band(red, "BadHatch");
  ASSERT_TRUE(good && rings && bad && hatch);
  EXPECT_FALSE(green->ActiveSelf()) << "hidden until an obstacle places it";
  EXPECT_FALSE(red->ActiveSelf());
  EXPECT_EQ(good->material.color, engine::Color(0.2f, 0.9f, 0.35f, 1.f));
  EXPECT_EQ(bad->material.color, engine::Color(0.95f, 0.2f, 0.16f, 1.f));
  // Shapes differ too: rings on the right moment, hatching on the wrong ones.
  EXPECT_GT(rings->customMesh->TriangleCount(), 0u);
  EXPECT_GT(hatch->customMesh->TriangleCount(), 0u);

  // No event announces the change: one frame has to be enough for the marker to notice the new
  // value and recolour materials that already exist.
  engine::CurrentSettings().SetInt(TimingMarker::HighContrastKey, 1);
  Step(1);
  EXPECT_EQ(good->material.color, engine::Color(0.1f, 0.85f, 1.f, 1.f));
  EXPECT_EQ(rings->material.color, engine::Color(1.f, 1.f, 1.f, 1.f));
  EXPECT_EQ(bad->material.color, engine::Color(1.f, 0.55f, 0.f, 1.f));
  EXPECT_EQ(hatch->material.color, engine::Color(0.f, 0.f, 0.f, 1.f));
  engine::CurrentSettings().SetInt(TimingMarker::HighContrastKey, 0);
  Step(1);
  EXPECT_EQ(good->material.color, engine::Color(0.2f, 0.9f, 0.35f, 1.f));
}

TEST_F(LookDirectorTest, TheBandsLieFlatOnTheFloorAtTheirOwnSizeUnderAScaledObstacle) {
  Build();
  engine::SceneObject* obstacle = Scene().CreateObject("Obstacle");
  obstacle->GetTransform().localPosition = {0.f, 0.f, 12.f};
  obstacle->GetTransform().localScale = glm::vec3{0.5f};
  // The zone now inherits the obstacle's scale of 0.5, which the bands have to cancel to keep
  // their own size.
  zone->GetTransform().SetParent(&obstacle->GetTransform(), false);
  zone->GetTransform().localPosition = {0.f, 1.3f, -4.f};
  green->SetActive(true);
  Step(1);
  engine::Transform& bands = *green->GetTransform().GetChild(0);
  // The zone's origin is at a height of 1.3 * 0.5 = 0.65, so the bands must be moved down from it
  // to reach the floor.
  EXPECT_NEAR(bands.Position().y, 0.f, 1e-4f);
  // The offset along the corridor does shrink with the obstacle: 12 - 4 * 0.5 = 10.
  EXPECT_NEAR(bands.Position().z, 10.f, 1e-4f);
  EXPECT_NEAR(bands.LossyScale().x, 1.f, 1e-4f);
}

// Given the good timing window, the solid band covers the floor the player crosses while the
// obstacle is that far away, as deep as the window, and the hatched bands lie just outside it.
TEST_F(LookDirectorTest, TheGoodBandCoversTheGoodTimingWindowInFrontOfItsObstacle) {
  LookDirector& director = Build();
  TimingMarker* marker = director.Marker();
  ASSERT_NE(marker, nullptr);
  marker->SetWindow(17.f, 13.f);
  engine::SceneObject* obstacle = Scene().CreateObject("Obstacle");
  obstacle->GetTransform().localPosition = {0.f, 0.f, 40.f};
  obstacle->GetTransform().localScale = glm::vec3{0.5f};
  zone->GetTransform().SetParent(&obstacle->GetTransform(), false);
  zone->GetTransform().localPosition = {0.f, 1.3f, -17.f};
  green->SetActive(true);
  red->SetActive(true);
  Step(1);
  // Measures a mesh along z in its own space. The limits start inverted so that the first vertex
  // replaces both, and a mesh without vertices fails the checks below.
  auto depth = [](const engine::MeshRenderer* renderer, float& low, float& high) {
    low = 1e9f;
    high = -1e9f;
    for (const glm::vec3& p : renderer->customMesh->positions) {
      low = std::min(low, p.z);
      high = std::max(high, p.z);
    }
  };
  // The window's middle is (17 + 13) / 2 = 15 in front of the obstacle, so 40 - 15 = 25. The
  // zone's own origin is at 40 - 17 * 0.5 = 31.5, so the bands cannot simply sit on it.
  EXPECT_NEAR(green->GetTransform().GetChild(0)->Position().z, 25.f, 1e-4f);
  EXPECT_NEAR(red->GetTransform().GetChild(0)->Position().z, 25.f, 1e-4f);
  float low = 0.f, high = 0.f;
  depth(Band(green, "GoodBand"), low, high);
  // Half the window's depth is (17 - 13) / 2 = 2, which puts the band from 23 to 27 in the world.
  EXPECT_NEAR(low, -2.f, 1e-3f);
  EXPECT_NEAR(high, 2.f, 1e-3f);
  depth(Band(red, "BadBand"), low, high);
  EXPECT_LT(low, -2.f);
  EXPECT_GT(high, 2.f);
}

TEST_F(LookDirectorTest, AGoodSwipeFlashesANearMissShakesTheCameraBackToWhereItWas) {
  LookDirector& director = Build();
  const glm::vec3 home = cameraObject->GetTransform().localPosition;
  // The first flag asks for the flash and the second for the shake. With neither set, nothing may
  // start.
  ObstacleSystem::OnJudgedSwipe.Invoke(false, false);
  EXPECT_FALSE(director.IsFlashing());
  EXPECT_FALSE(director.IsShaking());

  ObstacleSystem::OnJudgedSwipe.Invoke(true, false);
  Step(1);
  EXPECT_TRUE(director.IsFlashing());
  // This pointer is read again after the flash has ended, so the object must be switched off then,
  // not destroyed.
  const auto* flash = Scene().Find("Flash")->GetComponent<engine::Image>();
  ASSERT_NE(flash, nullptr);
  EXPECT_GT(flash->color.a, 0.2f);
  EXPECT_LE(flash->color.a, LookDirector::FlashAlpha);
  // StepSeconds rounds to whole frames. The extra 0.05 s, three frames, puts the check clearly
  // past the end.
  StepSeconds(LookDirector::FlashSeconds + 0.05f);
  EXPECT_FALSE(director.IsFlashing());
  EXPECT_FALSE(flash->GetObject().ActiveSelf()) << "no full-screen layer left doing nothing";

  ObstacleSystem::OnJudgedSwipe.Invoke(false, true);
  Step(3);
  EXPECT_TRUE(director.IsShaking());
  const glm::vec3 shaken = cameraObject->GetTransform().localPosition;
  EXPECT_GT(glm::length(shaken - home), 0.005f);
  EXPECT_LT(glm::length(shaken - home), LookDirector::ShakeAmplitude * 1.5f);
  StepSeconds(LookDirector::ShakeSeconds + 0.05f);
  EXPECT_FALSE(director.IsShaking());
  // Compared exactly, so even a rounding remainder from adding and removing offsets would fail.
  EXPECT_EQ(cameraObject->GetTransform().localPosition, home);
}

}  // namespace

namespace {

// The director with an agent standing at home: a player root whose second child carries the
// figure's joints, as the skin models do.
class LookDirectorAgentTest : public LookDirectorTest {
 protected:
  // The player is complete before Build steps its frames, so the director meets it from the start.
  LookDirector& BuildWithAgent() {
    player = Scene().CreateObject("Player");
    player->tag = "Player";
    // Takes the first child slot, which makes the skin the second child.
    Scene().CreateObject("Anchor", &player->GetTransform());
    engine::SceneObject* skin = Scene().CreateObject("Skin", &player->GetTransform());
    skin->AddComponent<AgentFigure>();
    engine::SceneObject* figure = Scene().CreateObject("Figure", &skin->GetTransform());
    engine::SceneObject* hips = Scene().CreateObject("Hips", &figure->GetTransform());
    // Offsets add up along the chain: hips at 0.95, torso at 1.05 and neck at 1.65 above the feet.
    hips->GetTransform().localPosition = {0.f, 0.95f, 0.f};
    engine::SceneObject* torso = Scene().CreateObject("Torso", &hips->GetTransform());
    torso->GetTransform().localPosition = {0.f, 0.1f, 0.f};
    Scene().CreateObject("Neck", &torso->GetTransform())->GetTransform().localPosition = {0.f, 0.6f,
                                                                                          0.f};
    return Build();
  }
  // A beam across the corridor at height `y`, as the dressed lasers are.
  engine::SceneObject* Beam(float y) {
    engine::SceneObject* beam = Scene().CreateObject("Beam");
    beam->GetTransform().localPosition = {0.f, y, 0.f};
    beam->GetTransform().localScale = {4.f, 0.1f, 0.1f};
    beam->AddComponent<engine::MeshRenderer>()->material.kind = engine::MaterialKind::Additive;
    beam->AddComponent<LaserGlow>();
    return beam;
  }
  // Where the camera shows a world point, from -1 to 1 across the view (a 9:16 window).
  glm::vec2 OnScreen(glm::vec3 world) const {
    auto* camera = cameraObject->GetComponent<engine::Camera>();
    const glm::vec4 clip =
        camera->ProjectionMatrix(9.f / 16.f) * camera->ViewMatrix() * glm::vec4(world, 1.f);
    // The perspective divide. It gives a usable place only for points in front of the camera,
    // where w is positive.
    return glm::vec2(clip) / clip.w;
  }
  engine::SceneObject* player = nullptr;
};

TEST_F(LookDirectorAgentTest, TheCameraFollowsASideStepSoTheEdgeLaneStaysInView) {
  BuildWithAgent();
  cameraObject->GetTransform().SetEulerAngles({20.f, 0.f, 0.f});
  const glm::vec3 home = cameraObject->GetTransform().localPosition;
  // The agent's outer hand at the left lane, 1.6 aside: at the view's very edge without a
  // follow (a step's lean takes it out).
  const glm::vec3 hand{-1.6f - 0.5f, 1.3f, 0.f};
  // Measured before the player moves, as the baseline for the check after the follow.
  EXPECT_LT(OnScreen(hand).x, -0.85f);
  player->GetTransform().localPosition = {-1.6f, 0.f, 0.f};
  StepSeconds(1.f);
  EXPECT_NEAR(cameraObject->GetTransform().localPosition.x, -1.6f * LookDirector::FollowShare,
              0.01f);
  EXPECT_GT(OnScreen(hand).x, -0.7f) << "the hand is well in view";
  // The two are the anchor and the skin, so the shadow looked up next must not hang below the
  // player.
  EXPECT_EQ(player->GetTransform().ChildCount(), 2u) << "the agent's own children only";
  ASSERT_NE(Scene().Find("AgentShadow"), nullptr);
  player->GetTransform().localPosition = {0.f, 0.f, 0.f};
  // Longer than the way out, because the return must end exactly on home: easing that merely gets
  // closer would not pass.
  StepSeconds(2.f);
  EXPECT_EQ(cameraObject->GetTransform().localPosition, home) << "back exactly, no drift";
}

TEST_F(LookDirectorAgentTest, ADeathHoldsThePictureAndFlashesReducedMotionHoldsNot) {
  LookDirector& director = BuildWithAgent();
  engine::RenderSettings& render = Engine().GetRenderSettings();
  GameManager::OnChangeGameState.Invoke(GameState::LevelFailed, GameState::Play);
  EXPECT_FALSE(render.holdPicture) << "the frame of the hit is drawn first";
  Step(1);
  EXPECT_TRUE(render.holdPicture);
  EXPECT_TRUE(director.IsShaking());
  const auto* flash = Scene().Find("Flash")->GetComponent<engine::Image>();
  // Brighter than the peak of a good swipe's flash, which tells the two kinds apart.
  EXPECT_GT(flash->color.a, LookDirector::FlashAlpha);
  StepSeconds(LookDirector::HitStopSeconds + 0.01f);
  EXPECT_FALSE(render.holdPicture) << "at most 80 ms";
  EXPECT_LE(LookDirector::HitStopSeconds, 0.08f);

  engine::CurrentSettings().SetInt(ReducedMotion::Key, 1);
  // Lets the first death's shake and flash run out, so that what is seen next belongs to the
  // second one.
  StepSeconds(1.f);
  GameManager::OnChangeGameState.Invoke(GameState::LevelFailed, GameState::Play);
  Step(2);
  EXPECT_FALSE(render.holdPicture);
  EXPECT_FALSE(director.IsShaking());
  // A flash is still allowed with reduced motion, at no more than half the death's peak.
  EXPECT_LE(flash->color.a, LookDirector::DeathFlashAlpha * 0.5f);
  engine::CurrentSettings().SetInt(ReducedMotion::Key, 0);
}

TEST_F(LookDirectorAgentTest, ABeamPassingWithinAHandOfTheBodyFlashesOnce) {
  LookDirector& director = BuildWithAgent();
  // The body runs from the feet (0) to the crown (2.1) with a radius of about 0.26.
  struct Case {
    float y;
    int misses;
  };
  // Beams are 0.1 thick. At 3.2 the underside is 1.05 above the crown, at 2.5 it is 0.35 above,
  // and at 1.2 the beam crosses the body, which is no near miss.
  const Case cases[] = {{3.2f, 0}, {2.5f, 1}, {1.2f, 0}};  // far above, just over, through
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    engine::SceneObject* beam = Beam(c.y);
    // The beam stays in place for three frames, so counting per frame instead of per beam would
    // give too many.
    Step(3);
    expected += c.misses;
    // The director's count runs on across beams, so the expected totals are 0, 1 and 1.
    EXPECT_EQ(director.NearMisses(), expected);
    Scene().Destroy(beam);
    // Lets the removal take effect before the next beam appears.
    Step(1);
  }
  // Still the second beam's flash: at most seven frames, about 0.12 s, have passed since it was
  // counted.
  EXPECT_TRUE(director.IsFlashing());
}

}  // namespace
