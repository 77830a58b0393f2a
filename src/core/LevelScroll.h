#pragma once

#include "engine/Handle.h"
#include "engine/Transform.h"

#include "content/Configuration.h"

namespace lightfoot {

// One per scrolling level piece (lanes, scenery, the snap target, fragments, particles).
struct LevelScroll {
  engine::Handle<engine::Transform> transform;
  ComponentType type = ComponentType::None;  // authored
};

}  // namespace lightfoot
