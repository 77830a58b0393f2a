#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// Contact calls for every live component of `object`; hooks may add components or switch the
// object off, so the list is walked by index and liveness is checked before each call.
void NotifyContact(SceneObject& object, Collider& other) {
  Handle<SceneObject> guard(&object);
  Handle<Collider> otherGuard(&other);
  for (size_t i = 0; guard && otherGuard && i < object.Components().size(); ++i) {
    Component* component = object.Components()[i].get();
    if (component->IsLive()) component->OnTriggerContact(other);
  }
}

}  // namespace

bool PhysicsWorld::IsActor(const Collider& collider) const {
  return !actorTag_.empty() && collider.GetObject().CompareTag(actorTag_);
}

void PhysicsWorld::Register(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
    colliders_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
  std::erase(colliders_, &collider);
  std::erase(actors_, &collider);
  // A volume that comes back later starts a new overlap.
  const ObjectId id = collider.Id();
  std::erase_if(overlaps_, [id](const Pair& pair) { return pair.actor == id || pair.other == id; });
}

void PhysicsWorld::RunTriggerPass() {
  actors_.clear();
  for (Collider* collider : colliders_)
    if (IsActor(*collider)) actors_.push_back(collider);

  current_.clear();
  begins_.clear();
  if (!actors_.empty()) {
    // Each volume's world form is made once per pass.
    actorShapes_.clear();
    for (Collider* actor : actors_) actorShapes_.push_back(ConvexShape::Of(*actor));
    for (Collider* other : colliders_) {
      if (IsActor(*other)) continue;
      const ConvexShape shape = ConvexShape::Of(*other);
      for (size_t p = 0; p < actors_.size(); ++p) {
        Collider* actor = actors_[p];
        if (&other->GetObject() == &actor->GetObject()) continue;
        if (!actorShapes_[p].Overlaps(shape)) continue;
        Pair pair{actor->Id(), other->Id()};
        current_.push_back(pair);
        if (std::find(overlaps_.begin(), overlaps_.end(), pair) == overlaps_.end())
          begins_.push_back({actor, other});
      }
    }
  }
  overlaps_.swap(current_);

  // Calls run after the detection, so hooks may enable, disable or destroy volumes freely.
  for (const Begin& begin : begins_) {
    Collider* actor = begin.actor.Get();
    Collider* other = begin.other.Get();
    if (!actor || !other || !actor->IsLive() || !other->IsLive()) continue;
    NotifyContact(other->GetObject(), *actor);
    actor = begin.actor.Get();
    other = begin.other.Get();
    if (!actor || !other || !actor->IsLive() || !other->IsLive()) continue;
    NotifyContact(actor->GetObject(), *other);
  }
  begins_.clear();
}

}  // namespace engine
