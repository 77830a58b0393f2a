/*
 * Takes the booster once: a player contact or a direct call ends in OnTrigger, which removes the
 * model, plays the splash and raises OnBooster.
 */
#include "objects/Booster.h"

#include "engine/Fields.h"
#include "engine/Scene.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"

#include "core/GameManager.h"
#include "objects/Pickup.h"

namespace lightfoot {

void Booster::OnTrigger() {
  if (hit) return;
  // Set before the listeners run, so a second contact or a nested call returns at once.
  hit = true;
  Pickup::Destroy(booster);
  Pickup::PlayEffect(splash);
  GameManager::OnBooster.Invoke(*this);
}

void Booster::OnTriggerContact(engine::Collider& other) {
  if (Pickup::IsPlayer(other)) OnTrigger();
}

void Booster::DescribeFields(engine::FieldTable<Booster>& table) {
  table.Add("type", &Booster::type);
  table.Add("booster", &Booster::booster);
  table.Add("splash", &Booster::splash);
}

}  // namespace lightfoot
