#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

// A light of the scene. Directional lights shine along their object's +z; point lights fall off
// to nothing at `range`. The renderer takes the first directional light and up to four point
// lights.
class Light final : public ComponentOf<Light> {
 public:
  enum class Type { Directional, Point };
  Type type = Type::Directional;
  Color color = Color::White();
  float intensity = 1.f;
  float range = 10.f;  // point lights only
};

}  // namespace engine
