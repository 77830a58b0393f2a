/*
 * Stores each object's pose relative to its parent and derives world values on demand by walking
 * the parent_ links, so nothing is cached and a moved parent shows in its descendants at once.
 * World setters go the other way: they convert the wanted value into the parent's space and write
 * only the local fields. The walks end at a null parent_, so the links must stay free of cycles.
 * parent_ and the parent's children_ mirror each other and are changed together.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace engine {

// Only the local pose is copied. The links keep their defaults, so a copy starts without parent or
// children and no other transform lists it.
Transform::Transform(const Transform& other)
    : ComponentOf<Transform>(other),
      localPosition(other.localPosition),
      localRotation(other.localRotation),
      localScale(other.localScale) {}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // A cycle would make every walk up parent_ endless.
  if (parent && (parent == this || parent->IsChildOf(*this))) return;  // no cycles
  glm::vec3 worldPosition{};
  glm::quat worldRotation{};
  glm::vec3 worldScale{};
  // The world pose is computed through parent_, so it has to be read before the links change.
  if (keepWorldPose) {
    worldPosition = Position();
    worldRotation = Rotation();
    worldScale = LossyScale();
  }
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // These setters convert through the new parent, so they come after the relinking. A world scale
  // of 2 under a parent of scale 4 becomes a local scale of 0.5; where the parent's scale is
  // almost 0, the world value is stored undivided.
  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.f);
    auto safeDivide = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
    localScale = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                  safeDivide(worldScale.z, parentScale.z)};
  }
}

Transform* Transform::GetChild(size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts positions after this transform is taken out, and is clamped to the end. For A,
// B, C, moving A to index 3 leaves B, C, clamps to 2 and gives B, C, A.
void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

// Each name is looked up among the direct children of the last match. With duplicate names the
// first sibling wins and there is no backtracking: if the first "Body" lacks "Laser", a second
// "Body" is not tried.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->GetObject().name == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // Still at the start means the path was empty, which counts as not found.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform is not its own child, which is why SetParent tests for itself separately.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

glm::mat4 Transform::LocalMatrix() const {
  // Translation x rotation x scale, written out: the rotation's columns scaled, the position as
  // the last column.
  glm::mat4 m = glm::mat4_cast(localRotation);
  m[0] *= localScale.x;
  m[1] *= localScale.y;
  m[2] *= localScale.z;
  m[3] = glm::vec4(localPosition, 1.f);
  return m;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  glm::mat4 m = LocalMatrix();
  // Parents multiply from the left, so the innermost transform acts on a point first.
  for (const Transform* t = parent_; t; t = t->parent_) m = t->LocalMatrix() * m;
  return m;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
  glm::quat q = localRotation;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation * q;
  return q;
}

void Transform::SetRotation(const glm::quat& world) {
  // Normalizing keeps rounding errors from building up over repeated conversions.
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world;
}

// Multiplies axis by axis and ignores rotations, so it is approximate when a turned child sits
// under an uneven scale. Under a parent scaled (2, 1, 1), a child turned 90 degrees about z
// reports (2, 1, 1), though the stretch lies along its own y.
glm::vec3 Transform::LossyScale() const {
  glm::vec3 s = localScale;
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale;
  return s;
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation = QuatFromEuler(degrees);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0.f, 0.f, 1.f); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.f, 0.f, 0.f); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.f, 1.f, 0.f); }

// Points go through the chain one transform at a time (scale, rotate, move, then the parent's),
// which is the world matrix applied without building it: positions are asked for every frame by
// every system, and the matrix products were most of a headless frame.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  glm::vec3 point = local;
  for (const Transform* t = this; t; t = t->parent_) {
    point = t->localPosition + t->localRotation * (t->localScale * point);
  }
  return point;
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  // A fixed array avoids a heap allocation per call; chains of more than 32 transforms take the
  // matrix route instead.
  std::array<const Transform*, 32> chain{};
  std::size_t depth = 0;
  for (const Transform* t = this; t; t = t->parent_) {
    if (depth == chain.size()) return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.f));
    chain[depth++] = t;
  }
  glm::vec3 point = world;
  // Runs from the root down to this transform, undoing move, rotation and scale in the reverse
  // order of TransformPoint. Scales on the chain must be non-zero, as they are divided by.
  while (depth > 0) {
    const Transform* t = chain[--depth];
    point = glm::inverse(t->localRotation) * (point - t->localPosition);
    point /= t->localScale;
  }
  return point;
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

void Transform::Translate(const glm::vec3& delta, bool inWorldSpace) {
  if (inWorldSpace) {
    SetPosition(Position() + delta);
  } else {
    // The delta is turned but not scaled, so (0, 0, 1) moves one world unit forward even under a
    // scaled parent.
    SetPosition(Position() + TransformDirection(delta));
  }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
  glm::quat delta = QuatFromEuler(eulerDegrees);
  // A delta on the left turns about the world axes, one on the right about the object's own.
  if (inWorldSpace) {
    SetRotation(delta * Rotation());
  } else {
    localRotation = glm::normalize(localRotation * delta);
  }
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  glm::vec3 forward = worldTarget - Position();
  if (glm::length(forward) < 1e-6f) return;
  forward = glm::normalize(forward);
  glm::vec3 up = worldUp;
  // With up and forward nearly parallel, their cross product is close to zero and gives no usable
  // right axis. Looking straight up with the default up therefore uses +z.
  if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = {0.f, 0.f, 1.f};
  glm::vec3 right = glm::normalize(glm::cross(up, forward));
  glm::vec3 trueUp = glm::cross(forward, right);
  glm::mat3 basis(right, trueUp, forward);
  SetRotation(glm::quat_cast(basis));
}

// Children become roots with their local values unchanged, so their world pose is not preserved.
void Transform::DetachAll() {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = nullptr;
  for (Transform* child : children_) child->parent_ = nullptr;
  children_.clear();
}

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1.f, 0.f, 0.f));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0.f, 1.f, 0.f));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0.f, 0.f, 1.f));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& rotation) {
  // Inverse of QuatFromEuler (R = Ry * Rx * Rz).
  glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  float sx = -m[2][1];  // row 1, column 2
  // Rounding can push the sine just past 1, where asin yields NaN.
  sx = std::clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // At a pitch of about 90 degrees up or down, yaw and roll turn about the same axis, so the
    // whole turn goes into yaw: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  // fmod keeps the sign, so -30 becomes 330.
  auto wrap = [](float degrees) {
    float d = std::fmod(degrees, 360.f);
    return d < 0 ? d + 360.f : d;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace engine
