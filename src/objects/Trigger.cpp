/*
 * Reports a hazard's first touch by the player. Contacts pass a one-time gate, then reach the
 * handlers added in code, the wired calls and finally the game-wide event, in that order.
 */
#include "objects/Trigger.h"

#include "engine/Fields.h"
#include "engine/physics/Collider.h"

#include "core/GameManager.h"
#include "services/FirebaseManager.h"

namespace lightfoot {

std::string_view Trigger::NameOf(Type value) {
  switch (value) {
    case Type::Laser:
      return "Laser";
    case Type::Flamer:
      return "Flamer";
    case Type::Camera:
      return "Camera";
    case Type::Poison:
      return "Poison";
    case Type::Wall:
      return "Wall";
    case Type::Glass:
      return "Glass";
    case Type::None:
      return "None";
  }
  // Reached only by a value outside the enumerators.
  return "None";
}

void Trigger::OnTriggerContact(engine::Collider& other) {
  if (enter || !other.GetObject().CompareTag("Player")) return;
  FirebaseManager::SetCustomKey("current_trigger", NameOf(type));
  // Set before any handler runs, so a contact raised from inside one is ignored.
  enter = true;
  onEnter.Invoke();
  for (const WiredCall& call : onEnterCalls) call.Run();
  GameManager::OnHitTrigger.Invoke(*this);
}

void Trigger::DescribeFields(engine::FieldTable<Trigger>& table) {
  table.Add("type", &Trigger::type);
  table.Add("player", &Trigger::player);
  // A template that sets this to true makes a trigger that never reports.
  table.Add("enter", &Trigger::enter);
  table.Add("onEnter", &Trigger::onEnterCalls);
}

}  // namespace lightfoot
