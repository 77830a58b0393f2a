#pragma once

#include "engine/ComponentRegistry.h"

namespace lightfoot {

// Registers every component type that template files may name: the engine's own, then the
// game's. This is the one list of the game's components; a new component adds one line here.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace lightfoot
