#pragma once

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

// A soft drop shadow under the graphic on the same object (a text's letters, an image's shape),
// moved by `effectDistance` reference units and blurred over `blur` units; enable or disable
// the component to switch it.
class Shadow final : public ComponentOf<Shadow> {
 public:
  Color effectColor{0.f, 0.f, 0.f, 0.35f};
  glm::vec2 effectDistance{0.f, -6.f};
  float blur = 8.f;
};

}  // namespace engine
