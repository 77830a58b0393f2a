#pragma once

#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

namespace lightfoot {

// The trail of a finger on the screen, drawn as a fading ribbon behind the pointer. A new press
// (only while the time scale is above 0) starts a new line from `trailPrefab` under this object;
// while the press is held, each frame adds the pointer's place, `distanceFromCamera` in front of
// camera `Cam`. The line shows once it has two points; each frame the trail is eaten from its
// oldest end at `clearSpeed` world units per second of game time, and once released and eaten
// below two points it is discarded. The screen manager enables it
// only during play; disabling it discards the trail.
class CUITrail final : public engine::ComponentOf<CUITrail> {
 public:
  engine::Handle<engine::SceneObject> trailPrefab;  // a template carrying a LineRenderer
  engine::Handle<engine::Camera> Cam;
  float clearSpeed = 1.f;
  float distanceFromCamera = 1.f;

  const std::vector<glm::vec3>& Points() const { return points_; }
  engine::LineRenderer* Line() const { return line_.Get(); }

  void OnFrame() override;
  void OnDisable() override;
  auto HandleFields() { return std::tie(trailPrefab, Cam, line_); }

 private:
  void Discard();
  void Eat(float distance);
  glm::vec3 PointerInWorld(const engine::Camera& camera) const;

  engine::Handle<engine::LineRenderer> line_;
  std::vector<glm::vec3> points_;
};

}  // namespace lightfoot
