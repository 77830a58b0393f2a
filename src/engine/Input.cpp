#include "engine/Input.h"

#include "engine/Engine.h"

namespace engine {

void InputState::Snapshot() {
  down = false;
  up = false;
  for (const Event& event : queued_) {
    position = event.position;
    if (event.type == EventType::Press && !held) {
      down = true;
      held = true;
    } else if (event.type == EventType::Release && held) {
      up = true;
      held = false;
    }
  }
  queued_.clear();
}

bool Input::GetPointerDown() { return Engine::Current().GetInput().down; }
bool Input::GetPointerUp() { return Engine::Current().GetInput().up; }
bool Input::GetPointer() { return Engine::Current().GetInput().held; }
glm::vec2 Input::PointerPosition() { return Engine::Current().GetInput().position; }

}  // namespace engine
