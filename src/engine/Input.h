#pragma once

#include <bitset>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// The pointer: the first mouse button or the first touch. Positions are in window pixels with the
// origin at the bottom-left corner and y growing upwards. Backends queue raw events as they come;
// the engine takes a snapshot at the start of each frame, so "went down/up in this frame" holds
// for exactly one frame. A press and a release inside one frame both show in that frame.
//
// Keys: the few actions menus need, whatever device gives them. The desktop backend maps the
// keyboard (arrows, Tab and Shift+Tab, Enter and Space, Escape) and a game pad (d-pad and stick,
// A, B, Start) onto them; the headless backend takes them from its script.
enum class Key {
  Up,
  Down,
  Left,
  Right,
  Next,      // Tab
  Previous,  // Shift+Tab
  Submit,    // Enter, Space, pad A
  Back,      // Escape, pad B
  Menu,      // pad Start
  Count
};

class Input {
 public:
  static bool GetPointerDown();  // went down in this frame
  static bool GetPointerUp();    // went up in this frame
  static bool GetPointer();      // is held
  static glm::vec2 PointerPosition();
  static bool GetKeyDown(Key key);  // went down in this frame
  // Whether any key went down in this frame.
  static bool AnyKeyDown();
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
  void QueueKey(Key key) { queuedKeys_.set(static_cast<size_t>(key)); }
  // The pointer reads as up from now until it is next released (that release included): a
  // gesture begun while the game was held is not taken as one once it runs again.
  void IgnorePointerUntilRelease();
  // Turns the events queued since the last frame into this frame's state. A frame takes at most
  // one press or release; the events from a second one on are held over to the next frame.
  void Snapshot();
  // The events and keys queued for the coming frame, in order (a replay records them; what a
  // snapshot held over is not among them).
  const std::vector<Event>& Queued() const { return queued_; }
  const std::bitset<static_cast<size_t>(Key::Count)>& QueuedKeys() const { return queuedKeys_; }

  bool down = false;
  bool up = false;
  bool held = false;
  glm::vec2 position{0.f};
  std::bitset<static_cast<size_t>(Key::Count)> keysDown;
  // Set by the game while the direction keys move a focus in menus; the desktop backend then
  // sends them only as keys, not also as swipes.
  bool keysSteerFocus = false;

 private:
  std::vector<Event> queued_;
  std::vector<Event> carried_;  // held over from the last snapshot, taken before queued_
  std::bitset<static_cast<size_t>(Key::Count)> queuedKeys_;
  bool ignoring_ = false;  // the real pointer is held, but reads as up
};

}  // namespace engine
