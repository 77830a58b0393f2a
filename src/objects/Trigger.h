#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

#include "content/TriggerType.h"
#include "objects/WiredCall.h"

namespace engine {
class Collider;
class Transform;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// A hazard's contact sensor. On its first contact with the player it sets the crash key
// "current_trigger", runs the wired `onEnter` actions and reports itself through
// GameManager::OnHitTrigger; the obstacle system decides whether the touch kills, breaks or does
// nothing. It never reports again (`enter` is never cleared). The actions a template wires to
// `onEnter` (its field "onEnter", a list of WiredCall) run after the handlers added in code.
class Trigger : public engine::ComponentOf<Trigger> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Trigger>& table);
  // The kind of a hazard contact and of a death.
  using Type = TriggerType;

  Type type = Type::Laser;
  engine::Handle<engine::Transform> player;  // set per template; not read
  bool enter = false;
  engine::Event<> onEnter;
  std::vector<WiredCall> onEnterCalls;  // wired by the template, run with onEnter

  // "Laser", "Flamer", ... as the crash key and logs show them.
  static std::string_view NameOf(Type value);

  void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace lightfoot
