#pragma once

#include <vector>

namespace engine {

class SceneObject;

// The active UI objects of every live canvas in drawing order: canvases by sorting order, and
// within a canvas depth first, parents before children, siblings in order.
std::vector<SceneObject*> UiObjectsInDrawOrder();

}  // namespace engine
