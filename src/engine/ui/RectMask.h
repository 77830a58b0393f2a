#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class SceneObject;

// Clips the drawing and the pointer hits of its object's children (and the object itself) to
// the object's rectangle, as a scrolling list needs. Masks nest: the clip is the intersection.
class RectMask final : public ComponentOf<RectMask> {
 public:
  // The clip of an object in reference units: the intersection of the live masks on it and its
  // parents; none when no mask applies. An empty intersection clips everything.
  static std::optional<UiRect> ClipOf(const SceneObject& object);
};

}  // namespace engine
