/*
 * Passes the door state and the wall look on to the doors animator and the wall renderer. Either
 * handle may be empty, and the call then skips that part.
 */
#include "objects/ElevatorController.h"

#include "engine/Fields.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"

namespace lightfoot {

void ElevatorController::SetIsOpen(bool value) {
  if (engine::Animator* animator = doorsAnimator.Get()) animator->SetBool("open", value);
  // Stored even without an animator, so IsOpen gives the last value asked for, not how far the
  // doors have moved.
  isOpen = value;
}

void ElevatorController::SetMaterial(const engine::Material& material) {
  if (engine::MeshRenderer* renderer = wallRenderer.Get()) renderer->material = material;
}

void ElevatorController::SetPos(float pos) {
  if (engine::Animator* animator = doorsAnimator.Get()) animator->SetFloat("pos", pos);
}

void ElevatorController::DescribeFields(engine::FieldTable<ElevatorController>& table) {
  table.Add("doorsAnimator", &ElevatorController::doorsAnimator);
  table.Add("wallRenderer", &ElevatorController::wallRenderer);
  table.Add("isOpen", &ElevatorController::isOpen);
}

}  // namespace lightfoot
