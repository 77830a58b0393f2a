/*
 * Gives a scene that has a canvas the EventSystem its buttons need, and lists the live canvases of
 * the current scene from back to front.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Canvas::OnCreate() {
  Scene* scene = GetObject().GetScene();
  if (scene && !scene->FindFirst<EventSystem>(true)) {
    scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
  }
}

std::vector<Canvas*> Canvas::InDrawOrder() {
  std::vector<Canvas*> canvases;
  if (!Engine::HasCurrent()) return canvases;
  for (Canvas* canvas : Engine::Current().GetScene().FindAll<Canvas>()) {
    if (!canvas->IsLive()) continue;
    // The search starts at the parent because one from the canvas itself would find that same
    // canvas.
    const Transform* parent = canvas->GetTransform().Parent();
    if (parent && parent->GetObject().GetComponentInParent<Canvas>()) continue;
    canvases.push_back(canvas);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

}  // namespace engine
