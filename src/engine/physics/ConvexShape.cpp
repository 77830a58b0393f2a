/*
 * Turns a collider into convex point sets in world space and decides whether two of them overlap.
 * Build places the points, and Finish then derives the bounding sphere that Intersect uses for a
 * cheap rejection. Past that, Intersect feeds support points of the difference a - b into a
 * Simplex, and Line, Triangle or Tetrahedron trims it and turns the search direction. The search
 * ends when the origin is enclosed or cannot be reached. The newest point has to stay at p[0],
 * because the trimming steps depend on that order.
 */
#include "engine/physics/ConvexShape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// Needs count of at least 1, as it divides by it, and the final points and margin. An unscaled 2 x
// 2 x 2 box gets a bound of about 1.73, the distance from centre to corner.
void Finish(ConvexPiece& piece) {
  piece.centre = glm::vec3(0.f);
  for (int i = 0; i < piece.count; ++i) piece.centre += piece.points[i];
  piece.centre /= float(piece.count);
  float far = 0.f;
  for (int i = 0; i < piece.count; ++i)
    far = std::max(far, glm::length(piece.points[i] - piece.centre));
  piece.bound = far + piece.margin;
}

float MaxScale(const Transform& transform) {
  // Absolute values keep a mirrored axis from shrinking the result: a scale of (1, -3, 2) gives 3.
  glm::vec3 scale = glm::abs(transform.LossyScale());
  return std::max({scale.x, scale.y, scale.z});
}

glm::vec3 Apply(const glm::mat4& matrix, const glm::vec3& point) {
  return glm::vec3(matrix * glm::vec4(point, 1.f));
}

// The world-space pieces of a collider; an area has two, every other shape one.
int Build(const Collider& collider, std::array<ConvexPiece, 2>& pieces) {
  const Transform& transform = collider.GetTransform();
  const glm::mat4 matrix = transform.LocalToWorldMatrix();
  int used = 1;
  ConvexPiece& first = pieces[0];
  switch (collider.shape) {
    case Collider::Shape::Box: {
      glm::vec3 half = collider.size * 0.5f;
      first.count = 8;
      first.margin = 0.f;
      for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side on x, y and z, so i = 5 is the corner (+x, -y, +z).
        glm::vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                         i & 4 ? half.z : -half.z);
        first.points[i] = Apply(matrix, collider.center + corner);
      }
      break;
    }
    case Collider::Shape::Sphere:
      first.count = 1;
      first.points[0] = Apply(matrix, collider.center);
      first.margin = collider.radius * MaxScale(transform);
      break;
    case Collider::Shape::Capsule: {
      glm::vec3 axis(0.f);
      // An axis number out of range is clamped, so 7 acts as z instead of writing past the vector.
      axis[std::clamp(collider.direction, 0, 2)] = 1.f;
      // Half the segment between the cap centres: height 2 and radius 0.5 give 0.5. A height of at
      // most twice the radius gives 0, and the capsule becomes a sphere.
      float half = std::max(0.f, collider.height * 0.5f - collider.radius);
      first.count = 2;
      first.points[0] = Apply(matrix, collider.center - axis * half);
      first.points[1] = Apply(matrix, collider.center + axis * half);
      first.margin = collider.radius * MaxScale(transform);
      break;
    }
    case Collider::Shape::Area: {
      static constexpr int triangles[2][3] = {{0, 1, 3}, {1, 2, 3}};
      used = 2;
      for (int t = 0; t < 2; ++t) {
        pieces[t].count = 3;
        // Half the thickness goes to each side of the triangle. It is not scaled, being in world
        // units already, and the floor keeps a flat area from having no margin at all.
        pieces[t].margin = std::max(collider.thickness, 1e-4f) * 0.5f;
        for (int v = 0; v < 3; ++v)
          pieces[t].points[v] = Apply(matrix, collider.corners[triangles[t][v]]);
      }
      break;
    }
  }
  for (int i = 0; i < used; ++i) Finish(pieces[i]);
  return used;
}

bool SameDirection(const glm::vec3& a, const glm::vec3& b) { return glm::dot(a, b) > 0.f; }

// The simplex steps of GJK: reduce the simplex to the feature nearest the origin and pick the next
// search direction; true when the simplex holds the origin.
struct Simplex {
  std::array<glm::vec3, 4> p{};
  int size = 0;
  // Shifts the older points back; with four held, the last one is dropped.
  void PushFront(const glm::vec3& point) {
    for (int i = std::min(size, 3); i > 0; --i) p[i] = p[i - 1];
    p[0] = point;
    size = std::min(size + 1, 4);
  }
  void Set(std::initializer_list<glm::vec3> points) {
    size = 0;
    for (const glm::vec3& point : points) p[size++] = point;
  }
};

bool Line(Simplex& s, glm::vec3& d) {
  glm::vec3 a = s.p[0], b = s.p[1];
  glm::vec3 ab = b - a, ao = -a;
  if (SameDirection(ab, ao)) {
    // The double cross product is perpendicular to ab and points at the origin. With a = (1, 1, 0)
    // and b = (-1, 1, 0) it gives (0, -4, 0), straight down to the origin.
    d = glm::cross(glm::cross(ab, ao), ab);
    // The origin lies on the segment: the shapes touch.
    if (glm::dot(d, d) < 1e-14f) return true;
  } else {
    s.Set({a});
    d = ao;
  }
  return false;
}

// Edge bc is not tested, since the newest point a was sought from there toward the origin.
bool Triangle(Simplex& s, glm::vec3& d) {
  glm::vec3 a = s.p[0], b = s.p[1], c = s.p[2];
  glm::vec3 ab = b - a, ac = c - a, ao = -a;
  glm::vec3 abc = glm::cross(ab, ac);
  if (SameDirection(glm::cross(abc, ac), ao)) {
    if (SameDirection(ac, ao)) {
      s.Set({a, c});
      d = glm::cross(glm::cross(ac, ao), ac);
      if (glm::dot(d, d) < 1e-14f) return true;
    } else {
      s.Set({a, b});
      return Line(s, d);
    }
  } else if (SameDirection(glm::cross(ab, abc), ao)) {
    s.Set({a, b});
    return Line(s, d);
  } else {
    float side = glm::dot(abc, ao);
    // The origin lies in the triangle's plane, inside it.
    if (std::abs(side) <= 1e-9f * std::max(1.f, glm::dot(abc, abc))) return true;
    if (side > 0.f) {
      d = abc;
    } else {
      // Swapping b and c turns the normal toward the origin. Tetrahedron relies on this winding
      // for its face normals to point outward.
      s.Set({a, c, b});
      d = -abc;
    }
  }
  return false;
}

bool Tetrahedron(Simplex& s, glm::vec3& d) {
  glm::vec3 a = s.p[0], b = s.p[1], c = s.p[2], e = s.p[3];
  glm::vec3 ab = b - a, ac = c - a, ae = e - a, ao = -a;
  glm::vec3 abc = glm::cross(ab, ac), ace = glm::cross(ac, ae), aeb = glm::cross(ae, ab);
  if (SameDirection(abc, ao)) {
    s.Set({a, b, c});
    return Triangle(s, d);
  }
  if (SameDirection(ace, ao)) {
    s.Set({a, c, e});
    return Triangle(s, d);
  }
  if (SameDirection(aeb, ao)) {
    s.Set({a, e, b});
    return Triangle(s, d);
  }
  return true;
}

bool Intersect(const ConvexPiece& a, const ConvexPiece& b) {
  glm::vec3 offset = a.centre - b.centre;
  float reach = a.bound + b.bound;
  // Compares squares to avoid a root. Spheres that just touch go on to the full test.
  if (glm::dot(offset, offset) > reach * reach) return false;

  // The farthest point of a - b along dir is a's farthest point along dir minus b's farthest point
  // the other way.
  auto support = [&](const glm::vec3& dir) { return a.Support(dir) - b.Support(-dir); };
  glm::vec3 d = glm::dot(offset, offset) > 1e-12f ? offset : glm::vec3(1.f, 0.f, 0.f);
  Simplex s;
  s.PushFront(support(d));
  d = -s.p[0];
  for (int iteration = 0; iteration < 64; ++iteration) {
    if (glm::dot(d, d) < 1e-14f) return true;  // the origin is on the simplex
    glm::vec3 point = support(d);
    // Even the farthest point toward the origin falls short of it, so the pieces are apart. Zero
    // is let through, which makes touching count.
    if (glm::dot(point, d) < 0.f) return false;
    s.PushFront(point);
    bool contains = false;
    switch (s.size) {
      case 2:
        contains = Line(s, d);
        break;
      case 3:
        contains = Triangle(s, d);
        break;
      default:
        contains = Tetrahedron(s, d);
        break;
    }
    if (contains) return true;
  }
  return true;  // no separating direction found in time: treat as touching
}

}  // namespace

glm::vec3 ConvexPiece::Support(const glm::vec3& d) const {
  int best = 0;
  float bestDot = glm::dot(points[0], d);
  for (int i = 1; i < count; ++i) {
    float value = glm::dot(points[i], d);
    if (value > bestDot) {
      bestDot = value;
      best = i;
    }
  }
  glm::vec3 result = points[best];
  if (margin > 0.f) {
    float length = glm::length(d);
    // Dividing by the length makes the push exactly margin long whatever the length of d; a
    // direction near zero adds nothing, which avoids dividing by zero.
    if (length > 1e-12f) result += d * (margin / length);
  }
  return result;
}

ConvexShape ConvexShape::Of(const Collider& collider) {
  ConvexShape shape;
  shape.count = Build(collider, shape.pieces);
  return shape;
}

bool ConvexShape::Overlaps(const ConvexShape& other) const {
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < other.count; ++j)
      if (Intersect(pieces[i], other.pieces[j])) return true;
  return false;
}

}  // namespace engine
