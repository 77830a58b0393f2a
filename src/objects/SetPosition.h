#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Transform;
}

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// Every frame, puts its object at the world position of `target` plus `offset`.
class SetPosition : public engine::ComponentOf<SetPosition> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<SetPosition>& table);
  engine::Handle<engine::Transform> target;
  glm::vec3 offset{0.f};

  void OnFrame() override;
};

}  // namespace lightfoot
