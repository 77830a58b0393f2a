#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

namespace engine {
class Collider;
class Transform;
template <class T>
class FieldTable;
template <class E>
struct EnumNames;
}  // namespace engine

namespace lightfoot {

// A hazard's contact sensor. On its first contact with the player it sets the crash key
// "current_trigger", runs the wired `onEnter` actions and reports itself through
// GameManager::OnHitTrigger; the obstacle system decides whether the touch kills, breaks or does
// nothing. It never reports again (`enter` is never cleared).
class Trigger : public engine::ComponentOf<Trigger> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Trigger>& table);
  // The kind of a hazard contact and of a death.
  enum class Type { Laser = 0, Flamer = 1, Camera = 2, Poison = 3, Wall = 4, Glass = 5, None = 6 };

  Type type = Type::Laser;
  engine::Handle<engine::Transform> player;  // set per template; not read
  bool enter = false;
  engine::Event<> onEnter;

  // "Laser", "Flamer", ... as the crash key and logs show them.
  static std::string_view NameOf(Type value);

  void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace lightfoot

// Files may name the kinds; numbers are read as well.
template <>
struct engine::EnumNames<lightfoot::Trigger::Type> {
  static constexpr std::string_view Names[] = {"Laser", "Flamer", "Camera", "Poison",
                                               "Wall",  "Glass",  "None"};
};
