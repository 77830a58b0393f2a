#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

// A trigger volume on a scene object. While the component is live (enabled, its object active)
// the volume takes part in the trigger pass that runs after each physics step; a disabled
// collider is a dead volume that nothing touches. When the volume of an actor (an object carrying
// the engine's actor tag, PhysicsWorld::SetActorTag) begins to overlap another live volume, every
// live component on each of the two objects gets OnTriggerContact with the other object's
// collider, once; the overlap has to end before it can begin again. Volumes of two objects that
// are not actors never report to each other.
//
// Sizes are in the object's local space and follow its world pose (position, rotation, scale).
class Collider final : public ComponentOf<Collider> {
 public:
  enum class Shape {
    Box,      // `size` around `center`
    Sphere,   // `radius` around `center`
    Capsule,  // `radius` around a segment along `direction`, `height` long end to end
    Area,     // the four `corners`, as triangles (0, 1, 3) and (1, 2, 3), `thickness` thick
  };

  Shape shape = Shape::Box;
  glm::vec3 center{0.f};
  glm::vec3 size{1.f};                 // Box: full extents
  float radius = 0.5f;                 // Sphere, Capsule; scaled by the largest axis scale
  float height = 2.f;                  // Capsule: total length, caps included
  int direction = 1;                   // Capsule axis: 0 x, 1 y, 2 z
  std::array<glm::vec3, 4> corners{};  // Area: corners in local space
  float thickness = 0.05f;             // Area: full thickness in world units

  // Shorthands for building volumes in code.
  static Collider* AddBox(SceneObject& object, glm::vec3 boxSize, glm::vec3 boxCenter = {});
  static Collider* AddSphere(SceneObject& object, float sphereRadius, glm::vec3 sphereCenter = {});
  static Collider* AddCapsule(SceneObject& object, float capsuleRadius, float capsuleHeight,
                              int axis = 1, glm::vec3 capsuleCenter = {});
  static Collider* AddArea(SceneObject& object, const std::array<glm::vec3, 4>& areaCorners);

  // Whether the two volumes overlap now, at their objects' current world poses (touching counts).
  static bool Overlap(const Collider& a, const Collider& b);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
