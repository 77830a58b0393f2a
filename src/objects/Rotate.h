#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace lightfoot {

// Spins its object about the vertical axis at 100 degrees per second of game time, keeping the
// tilt it had at start.
class Rotate : public engine::ComponentOf<Rotate> {
 public:
  glm::vec3 angle{0.f};  // world Euler angles, degrees; y grows while spinning

  static constexpr float DegreesPerSecond = 100.f;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace lightfoot
