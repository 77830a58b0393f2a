#pragma once

#include <array>

#include <glm/vec3.hpp>

namespace engine {

class Collider;

// The world-space form of a trigger volume for overlap tests: one or two convex point sets, each
// grown by a margin (boxes are eight points, spheres one, capsules two, each triangle of an area
// three). Overlaps are found with GJK on the Minkowski difference of two such sets.
struct ConvexPiece {
  std::array<glm::vec3, 8> points{};
  int count = 0;
  float margin = 0.f;
  glm::vec3 centre{0.f};
  float bound = 0.f;  // radius of a sphere around `centre` that holds the whole piece

  glm::vec3 Support(const glm::vec3& direction) const;
};

struct ConvexShape {
  std::array<ConvexPiece, 2> pieces{};
  int count = 0;

  // The shape of `collider` at its object's current world pose.
  static ConvexShape Of(const Collider& collider);
  bool Overlaps(const ConvexShape& other) const;
};

}  // namespace engine
