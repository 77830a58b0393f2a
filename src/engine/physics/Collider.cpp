/*
 * Attaches trigger volumes to scene objects and keeps the physics world's list of them in step
 * with the enable hooks. Each Add function sets only the fields its shape reads and leaves the
 * others at their defaults. Overlap builds both world forms on the spot, so it works without the
 * list and also for a disabled collider.
 */
#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/physics/ConvexShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider* Collider::AddBox(SceneObject& object, glm::vec3 boxSize, glm::vec3 boxCenter) {
  // Fields may be set after attaching, or changed later: each trigger pass and Overlap call
  // rebuilds the world form from them.
  auto* collider = object.AddComponent<Collider>();
  collider->shape = Shape::Box;
  collider->size = boxSize;
  collider->center = boxCenter;
  return collider;
}

Collider* Collider::AddSphere(SceneObject& object, float sphereRadius, glm::vec3 sphereCenter) {
  auto* collider = object.AddComponent<Collider>();
  collider->shape = Shape::Sphere;
  collider->radius = sphereRadius;
  collider->center = sphereCenter;
  return collider;
}

Collider* Collider::AddCapsule(SceneObject& object, float capsuleRadius, float capsuleHeight,
                               int axis, glm::vec3 capsuleCenter) {
  auto* collider = object.AddComponent<Collider>();
  collider->shape = Shape::Capsule;
  collider->radius = capsuleRadius;
  collider->height = capsuleHeight;
  collider->direction = axis;
  collider->center = capsuleCenter;
  return collider;
}

Collider* Collider::AddArea(SceneObject& object, const std::array<glm::vec3, 4>& areaCorners) {
  auto* collider = object.AddComponent<Collider>();
  collider->shape = Shape::Area;
  collider->corners = areaCorners;
  return collider;
}

bool Collider::Overlap(const Collider& a, const Collider& b) {
  return ConvexShape::Of(a).Overlaps(ConvexShape::Of(b));
}

void Collider::OnEnable() { Engine::Current().GetPhysics().Register(*this); }

void Collider::OnDisable() { Engine::Current().GetPhysics().Unregister(*this); }

}  // namespace engine
