#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

bool IsPlayer(const Collider& collider) { return collider.GetObject().CompareTag("Player"); }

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

PhysicsWorld& PhysicsWorld::Instance() {
  static PhysicsWorld world;
  return world;
}

void PhysicsWorld::Register(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
    colliders_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
  std::erase(colliders_, &collider);
  std::erase(players_, &collider);
  // A volume that comes back later starts a new overlap.
  const ObjectId id = collider.Id();
  std::erase_if(overlaps_,
                [id](const Pair& pair) { return pair.player == id || pair.other == id; });
}

void PhysicsWorld::RunTriggerPass() {
  players_.clear();
  for (Collider* collider : colliders_)
    if (IsPlayer(*collider)) players_.push_back(collider);

  current_.clear();
  begins_.clear();
  if (!players_.empty()) {
    // Each volume's world form is made once per pass.
    playerShapes_.clear();
    for (Collider* player : players_) playerShapes_.push_back(ConvexShape::Of(*player));
    for (Collider* other : colliders_) {
      if (IsPlayer(*other)) continue;
      const ConvexShape shape = ConvexShape::Of(*other);
      for (size_t p = 0; p < players_.size(); ++p) {
        Collider* player = players_[p];
        if (&other->GetObject() == &player->GetObject()) continue;
        if (!playerShapes_[p].Overlaps(shape)) continue;
        Pair pair{player->Id(), other->Id()};
        current_.push_back(pair);
        if (std::find(overlaps_.begin(), overlaps_.end(), pair) == overlaps_.end())
          begins_.push_back({player, other});
      }
    }
  }
  overlaps_.swap(current_);

  // Calls run after the detection, so hooks may enable, disable or destroy volumes freely.
  for (const Begin& begin : begins_) {
    Collider* player = begin.player.Get();
    Collider* other = begin.other.Get();
    if (!player || !other || !player->IsLive() || !other->IsLive()) continue;
    NotifyContact(other->GetObject(), *player);
    player = begin.player.Get();
    other = begin.other.Get();
    if (!player || !other || !player->IsLive() || !other->IsLive()) continue;
    NotifyContact(player->GetObject(), *other);
  }
  begins_.clear();
}

}  // namespace engine
