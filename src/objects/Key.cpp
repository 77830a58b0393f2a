#include "objects/Key.h"

#include "engine/Fields.h"
#include "engine/Remap.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"

#include "core/GameManager.h"

namespace lightfoot {
namespace {

bool IsPlayer(const engine::Collider& other) { return other.GetObject().CompareTag("Player"); }

void SetActive(const engine::Handle<engine::SceneObject>& handle, bool active) {
  if (engine::SceneObject* object = handle.Get()) object->SetActive(active);
}

void PlayEffect(const engine::Handle<engine::ParticleEffect>& handle) {
  if (engine::ParticleEffect* effect = handle.Get()) effect->Play();
}

}  // namespace

void Key::OnTriggerContact(engine::Collider& other) {
  if (enter || !IsPlayer(other)) return;
  enter = true;
  if (engine::ParticleEffect* glow = aura.Get()) glow->Stop(true);
  PlayEffect(splash);
  SetActive(key, false);
  GameManager::OnHitKey.Invoke(*this);
}

void Key::RemapHandles(const engine::RemapTable& table) { engine::RemapFieldHandles(*this, table); }

void Key::DescribeFields(engine::FieldTable<Key>& table) {
  table.Add("aura", &Key::aura);
  table.Add("splash", &Key::splash);
  table.Add("key", &Key::key);
}

}  // namespace lightfoot
