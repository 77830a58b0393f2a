#include <gtest/gtest.h>

#include "engine/StoredSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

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
  zone->GetTransform().SetParent(&obstacle->GetTransform(), false);
  zone->GetTransform().localPosition = {0.f, 1.3f, -4.f};
  green->SetActive(true);
  Step(1);
  engine::Transform& bands = *green->GetTransform().GetChild(0);
  EXPECT_NEAR(bands.Position().y, 0.f, 1e-4f);
  EXPECT_NEAR(bands.Position().z, 10.f, 1e-4f);
  EXPECT_NEAR(bands.LossyScale().x, 1.f, 1e-4f);
}

TEST_F(LookDirectorTest, AGoodSwipeFlashesANearMissShakesTheCameraBackToWhereItWas) {
  LookDirector& director = Build();
  const glm::vec3 home = cameraObject->GetTransform().localPosition;
  ObstacleSystem::OnJudgedSwipe.Invoke(false, false);
  EXPECT_FALSE(director.IsFlashing());
  EXPECT_FALSE(director.IsShaking());

  ObstacleSystem::OnJudgedSwipe.Invoke(true, false);
  Step(1);
  EXPECT_TRUE(director.IsFlashing());
  const auto* flash = Scene().Find("Flash")->GetComponent<engine::Image>();
  ASSERT_NE(flash, nullptr);
  EXPECT_GT(flash->color.a, 0.2f);
  EXPECT_LE(flash->color.a, LookDirector::FlashAlpha);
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
  EXPECT_EQ(cameraObject->GetTransform().localPosition, home);
}

}  // namespace
