#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

namespace lightfoot {

// Keeps its object's world rotation as it was at start, so it does not turn with its parent.
class LockRotation : public engine::ComponentOf<LockRotation> {
 public:
  glm::quat rot{1.f, 0.f, 0.f, 0.f};

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace lightfoot
