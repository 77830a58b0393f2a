#include "look/CapeMesh.h"

#include <array>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace lightfoot {

namespace {

// Few rows and columns: the software renderer sets up each triangle on its own, and the folds
// need only a crest and a trough per panel.
constexpr int Columns = 4;
constexpr int ClothRows = 4;
constexpr float Thickness = 0.012f;

// A point of one panel (`side` -1 left, 1 right) at `u` across from the parting (0) to the outer
// edge (1) and `v` down from the upper edge (0) to the hem (1).
glm::vec3 PointOf(const CapeMesh::Shape& shape, float side, float u, float v) {
  const float gap = glm::mix(shape.topGap, shape.bottomGap, v);
  const float width = glm::mix(shape.topWidth, shape.bottomWidth, v);
  const float x = side * (gap + u * (width - gap));
  const float y = glm::mix(shape.top, shape.bottom, v);
  const float z = shape.back - shape.flare * v * v + shape.wrap * u * u -
                  shape.fold * v * std::sin(glm::two_pi<float>() * u);
  return {x, y, z};
}

// The outward normal (away from the body, towards -z) at a point of a panel.
glm::vec3 NormalOf(const CapeMesh::Shape& shape, float side, float u, float v) {
  constexpr float e = 0.01f;
  const glm::vec3 across = PointOf(shape, side, u + e, v) - PointOf(shape, side, u - e, v);
  const glm::vec3 down = PointOf(shape, side, u, v + e) - PointOf(shape, side, u, v - e);
  glm::vec3 normal = glm::normalize(glm::cross(across, down));
  return normal.z > 0.f ? -normal : normal;
}

// Two triangles over a grid cell, wound counter-clockwise as seen along -`facing`.
void AddCell(engine::MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
             std::uint32_t d, glm::vec3 facing) {
  const glm::vec3& pa = mesh.positions[a];
  const bool ccw =
      glm::dot(glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa), facing) >= 0;
  const std::array<std::uint32_t, 6> order = ccw ? std::array<std::uint32_t, 6>{a, b, c, a, c, d}
                                                 : std::array<std::uint32_t, 6>{a, c, b, a, d, c};
  mesh.indices.insert(mesh.indices.end(), order.begin(), order.end());
}

void AddPanel(engine::MeshData& mesh, const CapeMesh::Shape& shape, float side, float from,
              float to, int rows) {
  for (float face : {1.f, -1.f}) {  // outer face, then the inner one a little towards the body
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (int row = 0; row <= rows; ++row) {
      const float v = glm::mix(from, to, static_cast<float>(row) / static_cast<float>(rows));
      for (int column = 0; column <= Columns; ++column) {
        const float u = static_cast<float>(column) / static_cast<float>(Columns);
        const glm::vec3 normal = NormalOf(shape, side, u, v);
        const glm::vec3 point = PointOf(shape, side, u, v);
        mesh.positions.push_back(face > 0.f ? point : point - normal * Thickness);
        mesh.normals.push_back(normal * face);
      }
    }
    const auto stride = static_cast<std::uint32_t>(Columns + 1);
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < Columns; ++column) {
        const std::uint32_t a =
            base + static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(column);
        const glm::vec3 facing = mesh.normals[a] + mesh.normals[a + stride + 1];
        AddCell(mesh, a, a + 1, a + stride + 1, a + stride, facing);
      }
    }
  }
}

}  // namespace

CapeMesh::Shape CapeMesh::Long() { return {}; }

CapeMesh::Shape CapeMesh::Short() {
  Shape shape;
  shape.bottom = 0.04f;
  shape.bottomGap = 0.09f;
  shape.bottomWidth = 0.31f;
  shape.flare = 0.07f;
  shape.wrap = 0.08f;
  shape.fold = 0.012f;
  return shape;
}

std::shared_ptr<const engine::MeshData> CapeMesh::Make(const Shape& shape, float from, float to) {
  auto mesh = std::make_shared<engine::MeshData>();
  // The hem band is one row; the cloth needs rows for its flare to curve.
  const int rows = to - from < 0.2f ? 1 : ClothRows;
  for (float side : {-1.f, 1.f}) AddPanel(*mesh, shape, side, from, to, rows);
  return mesh;
}

}  // namespace lightfoot
