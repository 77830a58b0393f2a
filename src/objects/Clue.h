#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Collider;
class ParticleEffect;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// A letter of the location's clue word. Picked up once, on the player's first contact; on
// tutorial obstacles it also shows the swipe hint of its side.
class Clue : public engine::ComponentOf<Clue> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Clue>& table);
  engine::Handle<engine::SceneObject> shine;
  engine::Handle<engine::ParticleEffect> splash;
  engine::Handle<engine::SceneObject> tutorialLeft;
  engine::Handle<engine::SceneObject> tutorialRight;
  engine::Handle<engine::SceneObject> part;  // the letter model goes under it
  bool enter = false;
  bool isLeftSide = false;

  // Hides both hints, then shows the one of the letter's side when `show`.
  void ShowTutorial(bool show);

  void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace lightfoot
