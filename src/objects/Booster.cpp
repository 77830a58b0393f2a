#include "objects/Booster.h"

#include "engine/Fields.h"
#include "engine/Remap.h"
#include "engine/Scene.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"

#include "core/GameManager.h"

namespace lightfoot {
namespace {

bool IsPlayer(const engine::Collider& other) { return other.GetObject().CompareTag("Player"); }

void PlayEffect(const engine::Handle<engine::ParticleEffect>& handle) {
  if (engine::ParticleEffect* effect = handle.Get()) effect->Play();
}

void DestroyObject(const engine::Handle<engine::SceneObject>& handle) {
  engine::SceneObject* object = handle.Get();
  if (object && object->GetScene()) object->GetScene()->Destroy(object);
}

}  // namespace

void Booster::OnTrigger() {
  if (hit) return;
  hit = true;
  DestroyObject(booster);
  PlayEffect(splash);
  GameManager::OnBooster.Invoke(*this);
}

void Booster::OnTriggerContact(engine::Collider& other) {
  if (IsPlayer(other)) OnTrigger();
}

void Booster::RemapHandles(const engine::RemapTable& table) {
  engine::RemapFieldHandles(*this, table);
}

void Booster::DescribeFields(engine::FieldTable<Booster>& table) {
  table.Add("type", &Booster::type);
  table.Add("booster", &Booster::booster);
  table.Add("splash", &Booster::splash);
}

}  // namespace lightfoot
