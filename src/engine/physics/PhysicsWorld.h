#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/physics/ConvexShape.h"

namespace engine {

class Collider;

// The live trigger volumes of one engine and the overlaps of the actors' volumes with them: an
// actor is an object carrying the actor tag, which the game sets (no tag, no contacts). Colliders
// register while they are live; the engine runs the trigger pass after the physics-step calls of
// every physics step. Main thread only. Once the number of volumes stops growing, a pass
// allocates nothing: every list keeps its capacity from one step to the next.
class PhysicsWorld {
 public:
  void SetActorTag(std::string tag) { actorTag_ = std::move(tag); }
  const std::string& ActorTag() const { return actorTag_; }

  void Register(Collider& collider);
  void Unregister(Collider& collider);

  // Finds the overlaps of the actors' volumes with the other live volumes, and for each that
  // began since the last pass calls OnTriggerContact on both objects' live components (first on
  // the other object, then on the actor's).
  void RunTriggerPass();

  size_t ColliderCount() const { return colliders_.size(); }
  size_t OverlapCount() const { return overlaps_.size(); }

 private:
  struct Pair {
    ObjectId actor;
    ObjectId other;
    bool operator==(const Pair&) const = default;
  };
  struct Begin {
    Handle<Collider> actor;
    Handle<Collider> other;
  };

  bool IsActor(const Collider& collider) const;

  std::string actorTag_;
  std::vector<Collider*> colliders_;  // registration order
  std::vector<Pair> overlaps_;        // overlaps seen in the last pass
  std::vector<Pair> current_;         // overlaps of this pass
  std::vector<Begin> begins_;         // overlaps that began in this pass
  std::vector<Collider*> actors_;
  std::vector<ConvexShape> actorShapes_;  // the actors' volumes at this pass's poses
};

}  // namespace engine
