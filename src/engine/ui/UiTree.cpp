/*
 * Flattens the object trees of all canvases into one list, canvas after canvas, keeping the order
 * in which VisitTree reaches the objects.
 */
#include "engine/ui/UiTree.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::vector<SceneObject*> UiObjectsInDrawOrder() {
  std::vector<SceneObject*> objects;
  for (Canvas* canvas : Canvas::InDrawOrder()) {
    canvas->GetObject().VisitTree(false, [&](const SceneObject& object) {
      // The visitor receives const objects, but callers get mutable pointers.
      objects.push_back(const_cast<SceneObject*>(&object));
      return true;
    });
  }
  return objects;
}

}  // namespace engine
