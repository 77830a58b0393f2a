/*
 * Builds the renderer's primitive meshes in code and merges meshes into one another. A kind is
 * broken down into quads, surfaces of revolution and discs, and each piece is appended to one
 * growing mesh, with its indices offset by the vertex count read before its first push. Pieces
 * never share vertices, which keeps a hard edge where a side meets a cap. Corner order must match
 * the normals: for a triangle a, b, c, the cross product (b - a) x (c - a) points outward.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>
#include <glm/vec2.hpp>

namespace engine {

namespace {

// Appends a quad (four corners counter-clockwise seen from the normal's side).
void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
  // Must be read before the pushes below, because the six indices count from the first of the four
  // new corners.
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  for (const glm::vec3& corner : {a, b, c, d}) {
    mesh.positions.push_back(corner);
    mesh.normals.push_back(normal);
  }
  // Splits the quad along its a-c diagonal into a, b, c and a, c, d, which both keep the caller's
  // corner order.
  for (std::uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + offset);
}

// An axis-aligned block from `lo` to `hi`.
void AddBlock(MeshData& mesh, glm::vec3 lo, glm::vec3 hi) {
  // The digits give x, y and z in turn, 0 for `lo` and 1 for `hi`. Each face gets its own four
  // corners, so a block costs 24 vertices and 12 triangles and its normals stay flat. `lo` must be
  // below `hi` on every axis, or faces turn inside out.
  const glm::vec3 p000{lo.x, lo.y, lo.z}, p100{hi.x, lo.y, lo.z}, p110{hi.x, hi.y, lo.z},
      p010{lo.x, hi.y, lo.z}, p001{lo.x, lo.y, hi.z}, p101{hi.x, lo.y, hi.z},
      p111{hi.x, hi.y, hi.z}, p011{lo.x, hi.y, hi.z};
  AddQuad(mesh, p100, p110, p111, p101, {1, 0, 0});
  AddQuad(mesh, p001, p011, p010, p000, {-1, 0, 0});
  AddQuad(mesh, p010, p011, p111, p110, {0, 1, 0});
  AddQuad(mesh, p000, p100, p101, p001, {0, -1, 0});
  AddQuad(mesh, p001, p101, p111, p011, {0, 0, 1});
  AddQuad(mesh, p000, p010, p110, p100, {0, 0, -1});
}

// A surface of revolution around y from a profile of (radius, height) points, bottom to top.
void AddLathe(MeshData& mesh, const std::vector<glm::vec2>& profile,
              const std::vector<glm::vec2>& profileNormals, int segments) {
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  const auto rings = static_cast<std::uint32_t>(profile.size());
  // Runs one column past the last segment, so the first column is repeated at the full turn. The
  // triangles below can then step to the next column without wrapping: 16 segments and 2 rings
  // give 34 vertices and 32 triangles.
  for (int s = 0; s <= segments; ++s) {
    const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const float c = std::cos(angle), sn = std::sin(angle);
    for (std::uint32_t r = 0; r < rings; ++r) {
      mesh.positions.push_back({profile[r].x * c, profile[r].y, profile[r].x * sn});
      glm::vec3 n{profileNormals[r].x * c, profileNormals[r].y, profileNormals[r].x * sn};
      // Normals may come in at any length. A zero one falls back to straight up, since normalising
      // it would divide by zero.
      mesh.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : glm::vec3{0, 1, 0});
    }
  }
  for (int s = 0; s < segments; ++s) {
    for (std::uint32_t r = 0; r + 1 < rings; ++r) {
      // Vertices are stored column by column, so `a + 1` is one ring up and `a + rings` is the
      // same ring in the next column. This relies on the loop order above.
      const std::uint32_t a = base + static_cast<std::uint32_t>(s) * rings + r;
      const std::uint32_t b = a + rings;
      mesh.indices.insert(mesh.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }
}

// A flat cap made as a fan: one centre vertex, then a rim whose first point is repeated at the
// end, so 16 segments take 18 vertices. The rim uses the same angles as AddLathe, so with equal
// `segments` the cap meets the side without gaps.
void AddDisc(MeshData& mesh, float y, float radius, bool up, int segments) {
  const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
  const glm::vec3 normal{0, up ? 1.f : -1.f, 0};
  mesh.positions.push_back({0, y, 0});
  mesh.normals.push_back(normal);
  for (int s = 0; s <= segments; ++s) {
    const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    mesh.positions.push_back({radius * std::cos(angle), y, radius * std::sin(angle)});
    mesh.normals.push_back(normal);
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
    // The rim runs from +x towards +z, so a cap facing up has to take its rim points in reverse
    // for the triangles to face along the normal.
    if (up) {
      mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
    } else {
      mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
    }
  }
}

// Half-sphere caps and sides as one profile: a capsule when `middle` > 0, a sphere otherwise.
void AddRoundedProfile(MeshData& mesh, float radius, float middle, int segments, int steps) {
  std::vector<glm::vec2> profile, normals;
  for (int i = 0; i <= steps; ++i) {  // bottom cap, from the pole up to the equator
    const float a = -glm::half_pi<float>() +
                    glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(steps);
    profile.push_back({radius * std::cos(a), -middle + radius * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  // Starts at the equator again, so the profile holds it twice, at -middle and +middle, both with
  // a level normal. The strip between the two is the capsule's straight side. With `middle` 0 they
  // coincide and the strip has no area.
  for (int i = 0; i <= steps; ++i) {  // top cap, from the equator to the pole
    const float a = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(steps);
    profile.push_back({radius * std::cos(a), middle + radius * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  AddLathe(mesh, profile, normals, segments);
}

// Rows of a 5 x 7 block font, top row first, bit 4 is the left column.
using Glyph = std::array<std::uint8_t, 7>;

// A to Z.
constexpr std::array<Glyph, 26> LetterGlyphs = {{
    {{0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},  // A
    {{0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},  // B
    {{0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},  // C
    {{0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},  // D
    {{0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},  // E
    {{0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},  // F
    {{0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},  // G
    {{0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},  // H
    {{0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},  // I
    {{0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},  // J
    {{0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},  // K
    {{0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},  // L
    {{0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},  // M
    {{0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},  // N
    {{0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},  // O
    {{0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},  // P
    {{0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},  // Q
    {{0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},  // R
    {{0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},  // S
    {{0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},  // T
    {{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},  // U
    {{0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},  // V
    {{0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},  // W
    {{0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},  // X
    {{0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},  // Y
    {{0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},  // Z
}};

// 0 to 9.
constexpr std::array<Glyph, 10> DigitGlyphs = {{
    {{0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},  // 0
    {{0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},  // 1
    {{0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},  // 2
    {{0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},  // 3
    {{0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},  // 4
    {{0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},  // 5
    {{0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},  // 6
    {{0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},  // 7
    {{0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},  // 8
    {{0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},  // 9
}};

Glyph GlyphOf(char character) {
  // The cast matters because std::toupper is undefined for negative values other than EOF, which a
  // plain char can hold. Lower-case letters share the capitals' glyphs.
  const int upper = std::toupper(static_cast<unsigned char>(character));
  if (upper >= 'A' && upper <= 'Z') return LetterGlyphs[static_cast<std::size_t>(upper - 'A')];
  if (upper >= '0' && upper <= '9') return DigitGlyphs[static_cast<std::size_t>(upper - '0')];
  switch (upper) {
    case '?':
      return {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04};
    case '!':
      return {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04};
    case '-':
      return {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00};
    case ' ':
      return {0, 0, 0, 0, 0, 0, 0};
    default:  // a full block for a character the font lacks
      return {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
  }
}

}  // namespace

// `other` must be a different mesh, since the loops read it while this one grows, and it needs one
// normal per position.
void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
  const auto base = static_cast<std::uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, and
  // the 3 x 3 part leaves out the translation. With x scaled by 2, a normal along (1, 1, 0) turns
  // to (0.5, 1, 0) before it is normalised. The transform must be invertible.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.f)));
    const glm::vec3 n = normalMatrix * other.normals[i];
    normals.push_back(glm::length(n) > 0.f ? glm::normalize(n) : n);
  }
  for (std::uint32_t index : other.indices) indices.push_back(base + index);
}

MeshData MeshData::MakeRound(MeshKind kind, int segments, int steps) {
  MeshData mesh;
  // Three segments are the fewest that enclose a volume, and both counts are divisors in the
  // helpers, so neither may reach 0.
  segments = std::max(segments, 3);
  steps = std::max(steps, 1);
  switch (kind) {
    case MeshKind::Cylinder:
      AddLathe(mesh, {{0.5f, -1.f}, {0.5f, 1.f}}, {{1, 0}, {1, 0}}, segments);
      AddDisc(mesh, 1.f, 0.5f, true, segments);
      AddDisc(mesh, -1.f, 0.5f, false, segments);
      return mesh;
    case MeshKind::Capsule:
      AddRoundedProfile(mesh, 0.5f, 0.5f, segments, steps);
      return mesh;
    case MeshKind::Sphere:
      AddRoundedProfile(mesh, 0.5f, 0.f, segments, steps);
      return mesh;
    case MeshKind::Cone:
      // The same profile and normals as the cone in Make; a change to the shape has to be made in
      // both.
      AddLathe(mesh, {{0.5f, -1.f}, {0.f, 1.f}}, {{2.f, 0.5f}, {2.f, 0.5f}}, segments);
      AddDisc(mesh, -1.f, 0.5f, false, segments);
      return mesh;
    default:
      // Passes no letter on, so an ExtrudedLetter asked for here is an 'A'.
      return Make(kind);
  }
}

MeshData MeshData::Make(MeshKind kind, char letter) {
  MeshData mesh;
  constexpr int kSegments = 16;
  switch (kind) {
    case MeshKind::None:
      break;
    case MeshKind::Box:
      AddBlock(mesh, glm::vec3{-0.5f}, glm::vec3{0.5f});
      break;
    case MeshKind::Cylinder:
      AddLathe(mesh, {{0.5f, -1.f}, {0.5f, 1.f}}, {{1, 0}, {1, 0}}, kSegments);
      AddDisc(mesh, 1.f, 0.5f, true, kSegments);
      AddDisc(mesh, -1.f, 0.5f, false, kSegments);
      break;
    case MeshKind::Capsule:
      AddRoundedProfile(mesh, 0.5f, 0.5f, kSegments, 6);
      break;
    case MeshKind::Sphere:
      AddRoundedProfile(mesh, 0.5f, 0.f, kSegments, 6);
      break;
    case MeshKind::Quad:
      AddQuad(mesh, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0},
              {0, 0, -1});
      break;
    case MeshKind::Plane:
      AddQuad(mesh, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f},
              {0, 1, 0});
      break;
    case MeshKind::Cone:
      // The side's normals lean up by the slope (half the radius over the height of 2).
      AddLathe(mesh, {{0.5f, -1.f}, {0.f, 1.f}}, {{2.f, 0.5f}, {2.f, 0.5f}}, kSegments);
      AddDisc(mesh, -1.f, 0.5f, false, kSegments);
      break;
    // Stays empty, like None: the triangles of this kind come from the mesh renderer's
    // `customMesh`.
    case MeshKind::Custom:
      break;
    case MeshKind::ExtrudedLetter: {
      // One block per lit cell of the glyph; the letter is 1 high, centred on the origin.
      const Glyph glyph = GlyphOf(letter);
      constexpr float kCell = 1.f / 7.f;
      for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 5; ++column) {
          // 0x10 is the left column's bit, shifted right once per column: a row of 0x0E lights
          // columns 1 to 3.
          if (!(glyph[static_cast<size_t>(row)] & (0x10 >> column))) continue;
          // Half of the five columns lies on each side of 0, so the letter spans about -0.357 to
          // 0.357 in x.
          const float x = (static_cast<float>(column) - 2.5f) * kCell;
          // Rows count downwards while y points up, and `row + 1` gives the cell's lower edge: row
          // 0 spans about 0.357 to 0.5, and row 6 starts at -0.5.
          const float y = (3.5f - static_cast<float>(row + 1)) * kCell;
          AddBlock(mesh, {x, y, -0.1f}, {x + kCell, y + kCell, 0.1f});
        }
      }
      break;
    }
  }
  return mesh;
}

}  // namespace engine
