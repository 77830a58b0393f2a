// The dressing of the things the agent collects, the letters and the elevator.
#include <string>

#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/TemplateStore.h"

#include "look/FloorShadows.h"
#include "look/PickupLook.h"
#include "objects/Booster.h"
#include "objects/Clue.h"
#include "objects/ElevatorController.h"
#include "objects/Gift.h"
#include "objects/Key.h"
#include "staging/LookDresser.h"

namespace lightfoot {

namespace {

// A shadow on the floor under `model`, a part of the pickup `root`.
void AddShadow(engine::SceneObject& root, const engine::SceneObject* model, float radius) {
  // A root that already carries a shadow keeps it unchanged, so dressing the same template twice
  // does not stack a second one.
  if (root.GetComponent<BlobShadow>()) return;
  auto* shadow = root.AddComponent<BlobShadow>();
  shadow->radius = radius;
  // With no model, or when the model is the root itself, the target path keeps its default;
  // otherwise it names the part by its path in the tree.
  if (model && model != &root) shadow->targetPath = engine::ObjectPathInTree(*model);
}

}  // namespace

bool LookDresser::DressPickup(engine::SceneObject& root, engine::TemplateStore& templates) {
  // The first component found decides. Each branch returns true even when its model reference is
  // empty, so such a pickup never falls through to the letter check at the end.
  if (auto* booster = root.GetComponent<Booster>()) {
    if (engine::SceneObject* model = booster->booster.Get()) {
      PickupLook::DressBooster(*model, booster->type, templates);
      AddShadow(root, model, 0.4f);
    }
    return true;
  }
  if (auto* key = root.GetComponent<Key>()) {
    if (engine::SceneObject* model = key->key.Get()) {
      PickupLook::DressKey(*model, templates);
      AddShadow(root, model, 0.3f);
    }
    return true;
  }
  if (auto* gift = root.GetComponent<Gift>()) {
    if (engine::SceneObject* box = gift->gift.Get()) {
      PickupLook::DressGift(*box, false, templates);
      AddShadow(root, box, 0.5f);
    }
    // The final box gets a shape but no shadow; the one on the root belongs to the first box.
    if (engine::SceneObject* finalBox = gift->final.Get())
      PickupLook::DressGift(*finalBox, true, templates);
    return true;
  }
  if (auto* clue = root.GetComponent<Clue>()) {
    // A clue gets a shadow but no new shape here.
    AddShadow(root, clue->part.Get(), 0.45f);
    return true;
  }
  if (root.GetComponent<ElevatorController>()) {
    PickupLook::DressElevator(root, templates);
    return true;
  }
  return PickupLook::DressLetter(root, templates);
}

}  // namespace lightfoot
