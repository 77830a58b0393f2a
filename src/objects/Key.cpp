/*
 * Runs the pick-up as one chain: the contact test sets `enter`, so everything after it happens
 * once, and listeners of OnHitKey are told last, when the key part is already inactive.
 */
#include "objects/Key.h"

#include "engine/Fields.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"

#include "core/GameManager.h"
#include "objects/Pickup.h"

namespace lightfoot {

void Key::OnTriggerContact(engine::Collider& other) {
  if (!Pickup::TakeOnPlayerContact(enter, other)) return;
  if (engine::ParticleEffect* glow = aura.Get()) glow->Stop(true);
  Pickup::PlayEffect(splash);
  Pickup::SetActive(key, false);
  GameManager::OnHitKey.Invoke(*this);
}

void Key::DescribeFields(engine::FieldTable<Key>& table) {
  table.Add("aura", &Key::aura);
  table.Add("splash", &Key::splash);
  table.Add("key", &Key::key);
}

}  // namespace lightfoot
