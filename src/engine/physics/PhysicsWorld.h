#pragma once

#include <cstddef>
#include <vector>

#include "engine/Handle.h"
#include "engine/physics/ConvexShape.h"

namespace engine {

class Collider;

// The live trigger volumes and the overlaps of the player's volumes with them. Colliders register
// while they are live; the engine runs the trigger pass after the physics-step calls of every
// physics step. Main thread only. Once the number of volumes stops growing, a pass allocates
// nothing: every list keeps its capacity from one step to the next.
class PhysicsWorld {
 public:
  static PhysicsWorld& Instance();

  void Register(Collider& collider);
  void Unregister(Collider& collider);

  // Finds the overlaps of volumes tagged "Player" with the other live volumes, and for each that
  // began since the last pass calls OnTriggerContact on both objects' live components (first on
  // the other object, then on the player's).
  void RunTriggerPass();

  size_t ColliderCount() const { return colliders_.size(); }
  size_t OverlapCount() const { return overlaps_.size(); }

 private:
  struct Pair {
    ObjectId player;
    ObjectId other;
    bool operator==(const Pair&) const = default;
  };
  struct Begin {
    Handle<Collider> player;
    Handle<Collider> other;
  };

  std::vector<Collider*> colliders_;  // registration order
  std::vector<Pair> overlaps_;        // overlaps seen in the last pass
  std::vector<Pair> current_;         // overlaps of this pass
  std::vector<Begin> begins_;         // overlaps that began in this pass
  std::vector<Collider*> players_;
  std::vector<ConvexShape> playerShapes_;  // the players' volumes at this pass's poses
};

}  // namespace engine
