#pragma once

#include "ecs/Systems.h"

namespace lightfoot {

// Adds the frame's run-systems to the group in their fixed order, which is the order they run in
// every frame: time scale, input, player movement, player animation, obstacles, level scroll.
// The world builder adds the scene conversion before and registers the one-frame components
// after.
void AddRunSystems(ecs::Systems& systems);

}  // namespace lightfoot
