#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include "content/BoosterType.h"

namespace engine {
class Collider;
class ParticleEffect;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// A temporary effect picked up by running through it; GameManager applies it (OnBooster).
class Booster : public engine::ComponentOf<Booster> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Booster>& table);
  // The kind of effect.
  using Type = BoosterType;

  Type type = Type::ExtraTime;
  engine::Handle<engine::SceneObject> booster;  // the model, destroyed on pickup
  engine::Handle<engine::ParticleEffect> splash;
  bool hit = false;

  // The pickup itself (also callable directly); once only.
  void OnTrigger();

  void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace lightfoot
