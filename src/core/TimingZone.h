#pragma once

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {
class Animator;
}

namespace lightfoot {

// The timing-zone indicator: green is the right moment, red too early or too late.
struct TimingZone {
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Transform> transform;
  engine::Handle<engine::SceneObject> green;
  engine::Handle<engine::SceneObject> red;
};

}  // namespace lightfoot
