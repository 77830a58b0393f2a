#pragma once

#include "engine/Handle.h"

namespace engine {
class Collider;
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace lightfoot {

// What the pickups (Clue, Key, Gift, Booster) share: the player test of a contact, the one-time
// pick-up, and the steps they run on their parts, each doing nothing for a part that is gone.
struct Pickup {
  static bool IsPlayer(const engine::Collider& other);
  // True on the player's first contact only: sets `taken`, so later contacts do nothing.
  static bool TakeOnPlayerContact(bool& taken, const engine::Collider& other);
  static void SetActive(const engine::Handle<engine::SceneObject>& part, bool active);
  static void PlayEffect(const engine::Handle<engine::ParticleEffect>& effect);
  // Destroys the part at the end of the frame.
  static void Destroy(const engine::Handle<engine::SceneObject>& part);
};

}  // namespace lightfoot
