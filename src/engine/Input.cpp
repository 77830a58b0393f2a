/*
 * Folds the events queued between frames into one frame's pointer and key state, which the static
 * queries read from the current engine. The down and up flags last for one snapshot, while held
 * carries over until a release.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void InputState::Snapshot() {
  down = false;
  up = false;
  for (const Event& event : queued_) {
    position = event.position;
    // The position has already been updated, so it follows the pointer even while ignored. The
    // release that ends the ignoring is swallowed too.
    if (ignoring_) {
      if (event.type == EventType::Release) ignoring_ = false;
      continue;
    }
    if (event.type == EventType::Press && !held) {
      down = true;
      held = true;
    } else if (event.type == EventType::Release && held) {
      up = true;
      held = false;
    }
  }
  queued_.clear();
  keysDown = queuedKeys_;
  queuedKeys_.reset();
}

void InputState::IgnorePointerUntilRelease() {
  // A press already queued for the next snapshot belongs to the ignored gesture too.
  const bool pressQueued = std::any_of(queued_.begin(), queued_.end(), [](const Event& event) {
    return event.type == EventType::Press;
  });
  // With no gesture to drop, setting the flag would swallow the next real press.
  if (!held && !pressQueued) return;
  ignoring_ = true;
  held = false;
  down = false;
}

bool Input::GetPointerDown() { return Engine::Current().GetInput().down; }
bool Input::GetPointerUp() { return Engine::Current().GetInput().up; }
bool Input::GetPointer() { return Engine::Current().GetInput().held; }
glm::vec2 Input::PointerPosition() { return Engine::Current().GetInput().position; }
bool Input::GetKeyDown(Key key) {
  return Engine::Current().GetInput().keysDown.test(static_cast<size_t>(key));
}
bool Input::AnyKeyDown() { return Engine::Current().GetInput().keysDown.any(); }

}  // namespace engine
