/*
 * Finds the UI element under the pointer and turns a press and a release on the same button into a
 * click. HitAt goes through the elements in drawing order and keeps the last match, ButtonAt looks
 * from there up to a button, and OnFrame compares the buttons found at press and release.
 */
#include "engine/ui/EventSystem.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceFrame.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// A live button counts even when it is not interactable, so it still shields what lies beneath it
// although ButtonAt gives null.
bool CatchesPointer(const SceneObject& object) {
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->IsLive() && graphic->raycastTarget) return true;
  }
  const Button* button = object.GetComponent<Button>();
  return button && button->IsLive();
}

}  // namespace

SceneObject* EventSystem::HitAt(glm::vec2 reference) {
  SceneObject* top = nullptr;
  for (SceneObject* object : UiObjectsInDrawOrder()) {
    const RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect || !CatchesPointer(*object)) continue;
    if (!rect->WorldRect().Contains(reference)) continue;
    const std::optional<UiRect> clip = RectMask::ClipOf(*object);
    if (clip && !clip->Contains(reference)) continue;  // scrolled out of its list's view
    top = object;                                      // later means drawn on top
  }
  return top;
}

Button* EventSystem::ButtonAt(glm::vec2 reference) {
  SceneObject* hit = HitAt(reference);
  if (!hit) return nullptr;
  Button* button = hit->GetComponentInParent<Button>();
  return button && button->IsInteractable() ? button : nullptr;
}

bool EventSystem::IsPointerOverUi() {
  return HitAt(ReferenceFrame::Current().ToReference(Input::PointerPosition())) != nullptr;
}

void EventSystem::OnFrame() {
  const bool down = Input::GetPointerDown();
  const bool up = Input::GetPointerUp();
  if (!down && !up) return;
  const glm::vec2 at = ReferenceFrame::Current().ToReference(Input::PointerPosition());
  if (down) {
    if (Button* before = pressed_.Get()) before->pressed_ = false;
    pressed_ = ButtonAt(at);
    if (Button* now = pressed_.Get()) now->pressed_ = true;
  }
  // Not an else: a press and release within one frame still make a click.
  if (up) {
    Button* released = ButtonAt(at);
    Button* pressed = pressed_.Get();
    // The press is forgotten before the handlers run, so a handler that changes the screen finds
    // no old press left.
    pressed_.Reset();
    if (pressed) pressed->pressed_ = false;
    if (released && released == pressed) released->onClick.Invoke();
  }
}

}  // namespace engine
