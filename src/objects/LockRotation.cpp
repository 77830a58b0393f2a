/*
 * Reapplies the world rotation stored at start every frame, undoing turns inherited from the
 * parent.
 */
#include "objects/LockRotation.h"

#include "engine/Transform.h"

namespace lightfoot {

void LockRotation::OnStart() { rot = GetTransform().Rotation(); }

void LockRotation::OnFrame() { GetTransform().SetRotation(rot); }

}  // namespace lightfoot
