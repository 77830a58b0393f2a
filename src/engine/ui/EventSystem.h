#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"

namespace engine {

class Graphic;
class SceneObject;

// Turns the pointer into button clicks. Each frame it maps the pointer from window pixels to the
// reference resolution; a press remembers the button under the pointer, and a release over the
// same button clicks it. What is "under the pointer" is the top-most element in drawing order
// that catches the pointer (a Graphic with raycastTarget, or a Button's own rectangle); its
// nearest Button, on it or a parent, takes the click if it is interactable. Elements above a
// button therefore shield it, as a dialog shields the screen beneath.
class EventSystem final : public ComponentOf<EventSystem> {
 public:
  void OnFrame() override;

  // The top-most element that catches the pointer at a point in reference units (nullptr: none).
  static SceneObject* HitAt(glm::vec2 reference);
  // The button a click at this point would go to (nullptr: none or not interactable).
  static Button* ButtonAt(glm::vec2 reference);
  // Whether the current pointer position is over an element that catches the pointer.
  static bool IsPointerOverUi();

 private:
  Handle<Button> pressed_;
};

}  // namespace engine
