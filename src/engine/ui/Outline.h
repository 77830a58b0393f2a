#pragma once

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

// Draws a border around the graphic on the same object, `effectDistance` reference units wide
// in x and y; enable or disable the component to switch it.
class Outline final : public ComponentOf<Outline> {
 public:
  Color effectColor{0.f, 0.f, 0.f, 0.5f};
  glm::vec2 effectDistance{4.f, 4.f};
};

}  // namespace engine
