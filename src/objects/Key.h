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

// A key for the bonus case game. Picked up once, on the player's first contact: the glow stops,
// the splash plays, the model hides and GameManager::OnHitKey is raised.
class Key : public engine::ComponentOf<Key> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Key>& table);
  engine::Handle<engine::ParticleEffect> aura;
  engine::Handle<engine::ParticleEffect> splash;
  engine::Handle<engine::SceneObject> key;
  bool enter = false;

  void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace lightfoot
