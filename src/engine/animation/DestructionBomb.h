#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {

template <class T>
class FieldTable;

class Transform;

// The shattering death: Explode gives every piece of the target tree (each descendant with a mesh
// renderer, active or not) an outward impulse from the bomb's centre plus a lift and a spin; the
// pieces then fall under gravity onto a floor in the physics steps for `lifetime` seconds. A few
// lines of ballistic motion, no physics engine: pieces do not collide with each other. Restore
// puts every piece back where it was before the blast (a new run starts with a whole model).
class DestructionBomb final : public ComponentOf<DestructionBomb> {
 public:
  static void DescribeFields(FieldTable<DestructionBomb>& table);

  struct Piece {
    Handle<Transform> transform;
    glm::vec3 velocity{0.f};  // world units per second
    glm::vec3 spinAxis{0.f, 1.f, 0.f};
    float spinSpeed = 0.f;        // degrees per second
    glm::vec3 restPosition{0.f};  // local pose before the blast
    glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
  };

  Handle<Transform> target;  // the tree that shatters; empty: the bomb's own object
  glm::vec3 offset{0.f};     // the blast centre in the bomb object's local space
  float strength = 6.f;      // outward speed given at the centre, falling to 0 at `radius`
  float radius = 4.f;
  float upward = 2.f;  // extra upward speed of every piece in the radius
  float spin = 360.f;  // largest spin, degrees per second
  glm::vec3 gravity{0.f, -9.81f, 0.f};
  bool useFloor = true;
  float floorHeight = 0.f;  // world y the pieces land on
  float bounce = 0.3f;      // share of the falling speed kept on landing
  float lifetime = 4.f;     // seconds the pieces move after a blast
  std::uint32_t seed = 7;

  void Explode();
  void Restore();
  bool IsExploding() const { return exploding_; }
  const std::vector<Piece>& Pieces() const { return pieces_; }

  // One step of the pieces' motion; the physics-step call passes the fixed step.
  void Simulate(float deltaSeconds);

  void OnPhysicsStep() override;
  void RemapHandles(const RemapTable& table) override;

 private:
  float Random01();

  std::vector<Piece> pieces_;
  bool exploding_ = false;
  float elapsed_ = 0.f;
  std::uint32_t state_ = 0;
};

}  // namespace engine
