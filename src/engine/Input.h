#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// The pointer: the first mouse button or the first touch. Positions are in window pixels with the
// origin at the bottom-left corner and y growing upwards. Backends queue raw events as they come;
// the engine takes a snapshot at the start of each frame, so "went down/up in this frame" holds
// for exactly one frame. A press and a release inside one frame both show in that frame.
class Input {
 public:
  static bool GetPointerDown();  // went down in this frame
  static bool GetPointerUp();    // went up in this frame
  static bool GetPointer();      // is held
  static glm::vec2 PointerPosition();
};

class InputState {
 public:
  enum class EventType { Press, Release, Move };
  struct Event {
    EventType type;
    glm::vec2 position;
  };

  void QueuePress(glm::vec2 at) { queued_.push_back({EventType::Press, at}); }
  void QueueRelease(glm::vec2 at) { queued_.push_back({EventType::Release, at}); }
  void QueueMove(glm::vec2 at) { queued_.push_back({EventType::Move, at}); }
  // Turns the events queued since the last frame into this frame's state.
  void Snapshot();

  bool down = false;
  bool up = false;
  bool held = false;
  glm::vec2 position{0.f};

 private:
  std::vector<Event> queued_;
};

}  // namespace engine
