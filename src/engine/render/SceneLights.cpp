/*
 * Picks the lights for one camera by comparing transform roots: a light and a camera belong
 * together when their topmost parents are the same object. One pass over the scene's lights splits
 * them into directional candidates and a list of distances to the camera, and the nearest of that
 * list are then copied out. The result holds plain pointers into the scene, so it is good only
 * while those lights exist.
 */
#include "engine/render/SceneLights.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace engine {

namespace {

const Transform& RootOf(const Transform& transform) {
  const Transform* at = &transform;
  while (at->Parent()) at = at->Parent();
  return *at;
}

}  // namespace

SceneLights SceneLights::For(const Scene& scene, const Camera& camera) {
  SceneLights lights;
  const Transform& cameraRoot = RootOf(camera.GetTransform());
  const glm::vec3 eye = camera.GetTransform().Position();
  const Light* ownDirectional = nullptr;
  const Light* freeDirectional = nullptr;
  std::vector<const Transform*> rigs;  // roots that hold a camera
  for (const Camera* other : scene.FindAll<Camera>(true))
    rigs.push_back(&RootOf(other->GetTransform()));
  std::vector<std::pair<float, const Light*>> points;
  for (const Light* light : scene.FindAll<Light>()) {
    if (!light->IsLive()) continue;
    const Transform& root = RootOf(light->GetTransform());
    const bool own = &root == &cameraRoot;
    // A light in another rig with a camera belongs to that rig.
    if (!own && std::find(rigs.begin(), rigs.end(), &root) != rigs.end()) continue;
    if (light->type == Light::Type::Directional) {
      // The first match in scene order wins; later directional lights are ignored.
      if (own && !ownDirectional) ownDirectional = light;
      if (!own && !freeDirectional) freeDirectional = light;
    } else {
      points.emplace_back(glm::length(light->GetTransform().Position() - eye), light);
    }
  }
  lights.directional = ownDirectional ? ownDirectional : freeDirectional;
  const size_t count = std::min(points.size(), MaxPoints);
  // Only the front needs order: of 7 point lights the nearest 4 are sorted and the other 3 stay
  // unordered.
  std::partial_sort(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count),
                    points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < count; ++i) lights.points[i] = points[i].second;
  lights.pointCount = count;
  return lights;
}

}  // namespace engine
