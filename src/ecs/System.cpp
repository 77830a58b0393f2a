/*
 * Guards access to a system's world and lists each field with its owner, for Systems::Init to
 * bind.
 */
#include "ecs/System.h"

#include "ecs/Check.h"

namespace ecs {

World& System::GetWorld() const {
  Check(world_ != nullptr, "GetWorld before Systems::Init");
  return *world_;
}

SystemField::SystemField(System* owner) {
  Check(owner != nullptr, "a system field needs the system that holds it");
  owner->fields_.push_back(this);
}

}  // namespace ecs
