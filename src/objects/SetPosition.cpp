/*
 * Keeps the object at a fixed world-space distance from another one by rewriting its position each
 * frame.
 */
#include "objects/SetPosition.h"

#include "engine/Fields.h"
#include "engine/Transform.h"

namespace lightfoot {

void SetPosition::OnFrame() {
  // Without a target the object stays where it is. The offset is not turned with the target: a
  // target at (1, 2, 3) and offset (0, 1, 0) give (1, 3, 3).
  if (engine::Transform* followed = target.Get())
    GetTransform().SetPosition(followed->Position() + offset);
}

void SetPosition::DescribeFields(engine::FieldTable<SetPosition>& table) {
  table.Add("target", &SetPosition::target);
  table.Add("offset", &SetPosition::offset);
}

}  // namespace lightfoot
