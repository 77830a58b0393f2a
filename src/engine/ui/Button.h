#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

// A clickable element. The EventSystem raises `onClick` when the pointer goes down and up on
// this button, it is the top-most element under the pointer both times, and it is interactable
// and live. Handlers are added, removed and cleared through the event.
class Button final : public ComponentOf<Button> {
 public:
  bool interactable = true;
  Event<> onClick;

  // Copies keep the settings; the click handlers belong to the original.
  Button() = default;
  Button(const Button& other) : ComponentOf<Button>(other), interactable(other.interactable) {}

  bool IsInteractable() const { return interactable && IsLive(); }
  // Held down: the pointer went down on it and has not been released yet (the EventSystem's).
  bool IsPressed() const { return pressed_ && IsInteractable(); }
  // Raises onClick as a pointer click would (nothing when not interactable).
  void Click() {
    if (IsInteractable()) onClick.Invoke();
  }

 private:
  friend class EventSystem;
  bool pressed_ = false;
};

}  // namespace engine
