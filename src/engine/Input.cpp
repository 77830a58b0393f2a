#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void InputState::Snapshot() {
  down = false;
  up = false;
  std::vector<Event> events = std::move(carried_);
  carried_.clear();
  events.insert(events.end(), queued_.begin(), queued_.end());
  queued_.clear();
  for (auto event = events.begin(); event != events.end(); ++event) {
    const bool turns = !ignoring_ && ((event->type == EventType::Press && !held) ||
                                      (event->type == EventType::Release && held));
    // One press or one release a frame: a tap or a swipe that came whole within one long frame
    // reaches the game over two frames instead of being read as a press alone.
    if (turns && (down || up)) {
      carried_.assign(event, events.end());
      break;
    }
    position = event->position;
    if (ignoring_) {
      if (event->type == EventType::Release) ignoring_ = false;
      continue;
    }
    if (event->type == EventType::Press && !held) {
      down = true;
      held = true;
    } else if (event->type == EventType::Release && held) {
      up = true;
      held = false;
    }
  }
  keysDown = queuedKeys_;
  queuedKeys_.reset();
}

void InputState::IgnorePointerUntilRelease() {
  // A press already queued for the next snapshot belongs to the ignored gesture too.
  const auto isPress = [](const Event& event) { return event.type == EventType::Press; };
  const bool pressQueued = std::any_of(queued_.begin(), queued_.end(), isPress) ||
                           std::any_of(carried_.begin(), carried_.end(), isPress);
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
