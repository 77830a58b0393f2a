#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace engine {

class Scene;

// A visible focus for playing without a mouse. The elements that can take it are the live,
// interactable buttons and sliders that a click at their centre would reach (so a dialog above
// a screen keeps the focus to itself), in reading order: top to bottom, then left to right.
// Keys (engine::Key, see Input.h): Next and Previous walk that order round; the arrows move to
// the nearest element that way (Left and Right change a focused slider by a tenth instead);
// Submit presses a focused button. The first key only shows the focus, on the element that had it
// or the first one. A pointer press hides the frame until the next key. While `steering` is off
// (the game lets the direction keys play) only Submit, Next and Previous are read.
//
// The frame is a white ring that pulses slowly, 6 units wide, on the navigator's own canvas,
// drawn above every screen, around the focused element while that element is reachable (not while
// an advertisement or a dialog covers it).
class FocusNavigator final : public ComponentOf<FocusNavigator> {
 public:
  bool steering = true;
  Handle<SceneObject> frame;  // the ring, placed around the focused element
  float framePadding = 10.f;  // reference units between the element and the frame

  void OnFrame() override;
  void OnEndOfFrame() override;
  void RemapHandles(const RemapTable& table) override;

  // The elements that can take the focus now, in reading order.
  static std::vector<SceneObject*> Focusable();
  // Whether `object` can take the focus now: a live, interactable button or slider that a click
  // at its centre would reach.
  static bool IsReachable(SceneObject& object);
  SceneObject* Focused() const { return focused_.Get(); }
  // Focuses `object` and shows the frame.
  void Focus(SceneObject* object);
  bool IsShown() const { return shown_; }

  // Builds a navigator and its frame on a canvas of its own at `sortingOrder`.
  static FocusNavigator* Create(Scene& scene, int sortingOrder);

 private:
  void MoveTowards(glm::vec2 direction, const std::vector<SceneObject*>& focusable);
  void Walk(int by, const std::vector<SceneObject*>& focusable);

  Handle<SceneObject> focused_;
  bool shown_ = false;
};

}  // namespace engine
