#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Collider;
class ParticleEffect;
template <class T>
class FieldTable;
template <class E>
struct EnumNames;
}  // namespace engine

namespace lightfoot {

// A temporary effect picked up by running through it; GameManager applies it (OnBooster).
class Booster : public engine::ComponentOf<Booster> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Booster>& table);
  enum class Type {
    ExtraTime = 0,
    ExtraMoney = 1,
    SpeedUp = 2,
    SlowDown = 3,
    Shield = 4,
    Poison = 5
  };

  Type type = Type::ExtraTime;
  engine::Handle<engine::SceneObject> booster;  // the model, destroyed on pickup
  engine::Handle<engine::ParticleEffect> splash;
  bool hit = false;

  // The pickup itself (also callable directly); once only.
  void OnTrigger();

  void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace lightfoot

// Files may name the kinds; numbers are read as well.
template <>
struct engine::EnumNames<lightfoot::Booster::Type> {
  static constexpr std::string_view Names[] = {"ExtraTime", "ExtraMoney", "SpeedUp",
                                               "SlowDown",  "Shield",     "Poison"};
};
