#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/MeshKind.h"

namespace engine {

// Triangles of one mesh with a normal per vertex, counter-clockwise when seen from outside.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<std::uint32_t> indices;

  size_t TriangleCount() const { return indices.size() / 3; }
  // Adds the triangles of `other`, moved by `transform` (normals follow).
  void Append(const MeshData& other, const glm::mat4& transform);

  // The mesh of a kind; `letter` only matters for ExtrudedLetter (letters, digits and a few
  // signs of a 5 x 7 block font; unknown characters give a filled block).
  static MeshData Make(MeshKind kind, char letter = 'A');
  // A round kind (Cylinder, Capsule, Sphere, Cone) with `segments` around and `steps` per
  // quarter of a cap: fewer triangles for small parts, which the software renderer sets up one
  // by one. Other kinds are made as by Make.
  static MeshData MakeRound(MeshKind kind, int segments, int steps);
};

}  // namespace engine
