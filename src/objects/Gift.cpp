#include "objects/Gift.h"

#include <fmt/format.h>

#include "engine/Fields.h"
#include "engine/Remap.h"
#include "engine/Scene.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

void DestroyObject(const engine::Handle<engine::SceneObject>& handle) {
  engine::SceneObject* object = handle.Get();
  if (object && object->GetScene()) object->GetScene()->Destroy(object);
}

}  // namespace

void Gift::Setup(bool isFinal, int reward) {
  reward_ = reward;
  isFinal_ = isFinal;
  if (engine::Text* text = label.Get()) text->text = fmt::format("+{0}", reward);
  SetActive(gift, !isFinal);
  SetActive(final, isFinal);
}

void Gift::OnTriggerContact(engine::Collider& other) {
  if (hit || !IsPlayer(other)) return;
  hit = true;
  DestroyObject(gift);
  DestroyObject(final);
  PlayEffect(splash);
  GameManager::OnGift.Invoke(*this);
}

void Gift::RemapHandles(const engine::RemapTable& table) {
  engine::RemapFieldHandles(*this, table);
}

void Gift::DescribeFields(engine::FieldTable<Gift>& table) {
  table.Add("label", &Gift::label);
  table.Add("splash", &Gift::splash);
  table.Add("gift", &Gift::gift);
  table.Add("final", &Gift::final);
  table.Add("icons", &Gift::icons);
}

}  // namespace lightfoot
