#pragma once

#include "content/BoosterType.h"

namespace engine {
class SceneObject;
class TemplateStore;
}  // namespace engine

namespace lightfoot {

// Shapes for the things the agent collects and the elevator at the end, made in code from the
// renderer's primitives (a few merged meshes, one per colour): a rimmed coin with an emblem, a
// key with its bow and teeth, a clue letter on a cream tile, each booster kind its own object
// (clock, coin, chevrons, hourglass, shield, flask), gift boxes with ribbon and bow, and an
// elevator with a frame, a lamp over the doors and a light inside that come on as they open.
// Each Dress call replaces the look of one template's model object, keeping its place, its
// spin and what the pickup's component does with it; false when the template is not of that
// kind or is dressed already.
class PickupLook {
 public:
  // `model` is the pickup's model object (the one its component hides or destroys).
  static bool DressBooster(engine::SceneObject& model, BoosterType type,
                           engine::TemplateStore& templates);
  static bool DressKey(engine::SceneObject& model, engine::TemplateStore& templates);
  // A gift's box; `final` is the bigger gold box of the level's last gift.
  static bool DressGift(engine::SceneObject& box, bool final, engine::TemplateStore& templates);
  // A letter template (a "Model" child with an extruded letter): the letter in deep blue on a
  // cream tile with a gold rim.
  static bool DressLetter(engine::SceneObject& letterRoot, engine::TemplateStore& templates);
  // The elevator template (an ElevatorController with "Wall" and "Doors").
  static bool DressElevator(engine::SceneObject& elevator, engine::TemplateStore& templates);
};

}  // namespace lightfoot
