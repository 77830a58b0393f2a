/*
 * Stateless helpers: the caller owns the taken flag and the handles, and each handle is resolved
 * at the moment of use.
 */
#include "objects/Pickup.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"

namespace lightfoot {

bool Pickup::IsPlayer(const engine::Collider& other) {
  return other.GetObject().CompareTag("Player");
}

bool Pickup::TakeOnPlayerContact(bool& taken, const engine::Collider& other) {
  // A contact by anything but the player leaves the flag unset, so the player can still take the
  // pickup later.
  if (taken || !IsPlayer(other)) return false;
  taken = true;
  return true;
}

void Pickup::SetActive(const engine::Handle<engine::SceneObject>& part, bool active) {
  if (engine::SceneObject* object = part.Get()) object->SetActive(active);
}

void Pickup::PlayEffect(const engine::Handle<engine::ParticleEffect>& effect) {
  if (engine::ParticleEffect* live = effect.Get()) live->Play();
}

void Pickup::Destroy(const engine::Handle<engine::SceneObject>& part) {
  engine::SceneObject* object = part.Get();
  // An object that belongs to no scene is left alone.
  if (object && object->GetScene()) object->GetScene()->Destroy(object);
}

}  // namespace lightfoot
