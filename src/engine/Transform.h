#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

// Position, rotation and scale of a scene object, and its place in the hierarchy: a parent and
// ordered children. Every scene object has exactly one, created with it. Rotations are
// quaternions; Euler angles are degrees applied in the order z, x, y (roll, pitch, yaw), with +y
// up, +z forward and +x right.
class Transform final : public ComponentOf<Transform> {
 public:
  Transform() = default;
  Transform(const Transform& other);

  glm::vec3 localPosition{0.f};
  glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale{1.f};

  Transform* Parent() const { return parent_; }
  // Re-parents (nullptr: to the root). With keepWorldPose the world position, rotation and scale
  // stay as they were; otherwise the local values stay and the world pose follows the new parent.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  // A descendant by name, or by a path of names separated by "/"; nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 LossyScale() const;
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Forward() const;  // world +z of this object
  glm::vec3 Right() const;
  glm::vec3 Up() const;

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  void Translate(const glm::vec3& delta, bool inWorldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.f, 1.f, 0.f});

  // Detaches from the parent and drops the children links; used when the tree is torn down.
  void DetachAll();

 private:
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

// Euler angles (degrees, z then x then y) to a quaternion and back.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

}  // namespace engine
