#pragma once

#include <array>
#include <cstddef>

namespace engine {

class Camera;
class Light;
class Scene;

// The lights one camera draws with: its directional light and up to four point lights.
// A light inside a rig that holds a camera (a preview studio: camera, light and stage under one
// root) lights only the cameras of that rig; every other light lights every camera. A camera
// takes its rig's own directional light, else the first free one, so a studio's light never
// takes over the scene's sun (nor the sun the studio's). Point lights are the four nearest the
// camera of those it may use.
struct SceneLights {
  static constexpr size_t MaxPoints = 4;

  const Light* directional = nullptr;
  std::array<const Light*, MaxPoints> points{};
  size_t pointCount = 0;

  static SceneLights For(const Scene& scene, const Camera& camera);
};

}  // namespace engine
