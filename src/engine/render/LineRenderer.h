#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace engine {

// A strip of line segments through `positions`, drawn as a flat ribbon that faces the camera.
// With `useWorldSpace` the points are world positions; otherwise they are local to the object.
class LineRenderer final : public ComponentOf<LineRenderer> {
 public:
  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  Material material{"Line", MaterialKind::Additive, Color::White(), Color::Clear()};
  int layer = 0;  // 0 to 31; cameras draw the layers of their culling mask

  size_t PositionCount() const { return positions.size(); }
  void SetPositionCount(size_t count) { positions.resize(count, glm::vec3{0.f}); }
  void SetPosition(size_t index, glm::vec3 position) {
    if (index < positions.size()) positions[index] = position;
  }
  glm::vec3 GetPosition(size_t index) const {
    return index < positions.size() ? positions[index] : glm::vec3{0.f};
  }
  void SetColors(Color start, Color end) {
    startColor = start;
    endColor = end;
  }
  // The points in world space.
  std::vector<glm::vec3> WorldPositions() const;
};

}  // namespace engine
