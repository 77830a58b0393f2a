#include "objects/Clue.h"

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

void Clue::ShowTutorial(bool show) {
  SetActive(tutorialLeft, false);
  SetActive(tutorialRight, false);
  if (show) SetActive(isLeftSide ? tutorialLeft : tutorialRight, true);
}

void Clue::OnTriggerContact(engine::Collider& other) {
  if (enter || !IsPlayer(other)) return;
  enter = true;
  SetActive(part, false);
  SetActive(shine, false);
  PlayEffect(splash);
  ShowTutorial(false);
  GameManager::OnHitClue.Invoke(*this);
}

void Clue::RemapHandles(const engine::RemapTable& table) {
  engine::RemapFieldHandles(*this, table);
}

void Clue::DescribeFields(engine::FieldTable<Clue>& table) {
  table.Add("shine", &Clue::shine);
  table.Add("splash", &Clue::splash);
  table.Add("tutorialLeft", &Clue::tutorialLeft);
  table.Add("tutorialRight", &Clue::tutorialRight);
  table.Add("part", &Clue::part);
}

}  // namespace lightfoot
