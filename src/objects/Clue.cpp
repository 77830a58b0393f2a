/*
 * Lets the player take the letter once, then hides its model, shine and hints before raising
 * OnHitClue with the clue itself.
 */
#include "objects/Clue.h"

#include "engine/Fields.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"

#include "core/GameManager.h"
#include "objects/Pickup.h"

namespace lightfoot {

void Clue::ShowTutorial(bool show) {
  // Both go off first, so a changed isLeftSide cannot leave the other side's hint showing.
  Pickup::SetActive(tutorialLeft, false);
  Pickup::SetActive(tutorialRight, false);
  if (show) Pickup::SetActive(isLeftSide ? tutorialLeft : tutorialRight, true);
}

void Clue::OnTriggerContact(engine::Collider& other) {
  if (!Pickup::TakeOnPlayerContact(enter, other)) return;
  // The parts are only deactivated here, unlike those of a Gift, which are destroyed.
  Pickup::SetActive(part, false);
  Pickup::SetActive(shine, false);
  Pickup::PlayEffect(splash);
  ShowTutorial(false);
  GameManager::OnHitClue.Invoke(*this);
}

void Clue::DescribeFields(engine::FieldTable<Clue>& table) {
  table.Add("shine", &Clue::shine);
  table.Add("splash", &Clue::splash);
  table.Add("tutorialLeft", &Clue::tutorialLeft);
  table.Add("tutorialRight", &Clue::tutorialRight);
  table.Add("part", &Clue::part);
}

}  // namespace lightfoot
