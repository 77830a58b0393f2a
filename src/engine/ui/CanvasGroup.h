#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine {

// Fades and moves what it holds as one: every graphic on its object and beneath it is drawn with
// its alpha multiplied by `alpha` and moved by `offset` reference units. Only the drawing
// changes: hit tests and the layout keep their places, so a screen that fades in takes clicks at
// once. Nested groups multiply and add.
class CanvasGroup final : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1.f;
  glm::vec2 offset{0.f};
};

}  // namespace engine
