/*
 * Checks which lights SceneLights::For gives to a camera. A studio is an object tree with its own
 * camera: its lights serve that camera and are kept from cameras outside, while free lights can
 * still stand in for a missing studio light. The tests build the scene and ask for the result
 * directly, without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SceneLights.h"

#include "support/EngineFixture.h"

namespace {

using engine::Light;
using engine::SceneLights;

class SceneLightsTest : public testsupport::EngineFixture {
 protected:
  engine::Camera& MakeCamera(const char* name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* object =
        Scene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    return *object->AddComponent<engine::Camera>();
  }
  Light& MakeLight(const char* name, Light::Type type, glm::vec3 at = glm::vec3{0.f},
                   engine::SceneObject* parent = nullptr) {
    engine::SceneObject* object =
        Scene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    // Set as a world position after parenting, so a studio light given x 500 lands at 500 and is
    // not moved a further 500 by its root.
    object->GetTransform().SetPosition(at);
    Light* light = object->AddComponent<Light>();
    light->type = type;
    return *light;
  }
  // A preview studio as the skin screens copy it: a camera, a light and a stage under one root.
  engine::SceneObject* MakeStudio(const char* name, Light** light) {
    // The light is handed back through the pointer argument, which must not be null.
    engine::SceneObject* studio = Scene().CreateObject(name);
    studio->GetTransform().SetPosition({500.f, 0.f, 0.f});
    MakeCamera("Camera", studio);
    *light = &MakeLight("Light", Light::Type::Directional, glm::vec3{500.f, 0.f, 0.f}, studio);
    Scene().CreateObject("Stage", &studio->GetTransform());
    return studio;
  }
};

TEST_F(SceneLightsTest, AStudioLightLightsOnlyItsStudioWhicheverComesFirst) {
  // Both orders are tried because simply taking the first directional light found would pass one
  // of them by luck.
  for (bool studioFirst : {true, false}) {
    SCOPED_TRACE(studioFirst);
    Light* studioLight = nullptr;
    engine::SceneObject* studio = studioFirst ? MakeStudio("Studio", &studioLight) : nullptr;
    engine::Camera& main = MakeCamera("MainCamera");
    Light& sun = MakeLight("Sun", Light::Type::Directional);
    if (!studioFirst) studio = MakeStudio("Studio", &studioLight);
    const engine::Camera& studioCamera =
        *studio->GetTransform().Find("Camera")->GetObject().GetComponent<engine::Camera>();

    EXPECT_EQ(SceneLights::For(Scene(), main).directional, &sun);
    EXPECT_EQ(SceneLights::For(Scene(), studioCamera).directional, studioLight);
    // A studio without a light of its own is lit by the sun.
    studioLight->GetObject().SetActive(false);
    EXPECT_EQ(SceneLights::For(Scene(), studioCamera).directional, &sun);
    // No free directional light: the main camera keeps the renderer's default, not a studio's.
    studioLight->GetObject().SetActive(true);
    sun.GetObject().SetActive(false);
    EXPECT_EQ(SceneLights::For(Scene(), main).directional, nullptr);
    // Empties the scene for the next pass; the pointers and references of this one are dead
    // afterwards.
    Scene().Clear();
  }
}

TEST_F(SceneLightsTest, TheFourNearestPointLightsOutsideOtherStudiosAreTaken) {
  engine::Camera& main = MakeCamera("MainCamera");
  Light* studioLight = nullptr;
  engine::SceneObject* studio = MakeStudio("Studio", &studioLight);
  MakeLight("StudioLamp", Light::Type::Point, {500.f, 1.f, 0.f}, studio);
  std::vector<const Light*> near;
  // The distances are mixed so that taking the first four made would be wrong. The nearest are 1,
  // 3, 9 and 20, all below the limit of 30.
  for (float z : {40.f, 3.f, 60.f, 9.f, 1.f, 20.f, 80.f})
    if (z < 30.f)
      near.push_back(&MakeLight("Flame", Light::Type::Point, {0.f, 2.f, z}));
    else
      MakeLight("Flame", Light::Type::Point, {0.f, 2.f, z});
  // This would be the nearest lamp of all; if disabled lights counted, it would push out the one
  // at z 20.
  MakeLight("Off", Light::Type::Point, {0.f, 2.f, 0.5f}).SetEnabled(false);

  const SceneLights lights = SceneLights::For(Scene(), main);
  ASSERT_EQ(lights.pointCount, 4u);
  // Membership is checked, not the order within the list.
  for (const Light* light : near)
    EXPECT_NE(std::find(lights.points.begin(), lights.points.end(), light), lights.points.end())
        << light->GetTransform().Position().z;
}

}  // namespace
