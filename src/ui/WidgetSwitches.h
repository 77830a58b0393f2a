#pragma once

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

namespace lightfoot {

// Shows or hides a screen element by its handle; an element the layout lacks is skipped.
template <typename Widget>
void SetShown(const engine::Handle<Widget>& widget, bool shown) {
  if (Widget* target = widget.Get()) target->GetObject().SetActive(shown);
}
inline void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* target = object.Get()) target->SetActive(shown);
}

// Lets a button take presses or greys it out; a button the layout lacks is skipped.
inline void SetInteractable(const engine::Handle<engine::Button>& button, bool interactable) {
  if (engine::Button* target = button.Get()) target->interactable = interactable;
}

}  // namespace lightfoot
