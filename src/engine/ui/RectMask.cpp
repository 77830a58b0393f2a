/*
 * Finds an object's clip by walking from it to the root and shrinking the area by each live mask.
 */
#include "engine/ui/RectMask.h"

#include <glm/common.hpp>

#include "engine/SceneObject.h"

namespace engine {

std::optional<UiRect> RectMask::ClipOf(const SceneObject& object) {
  std::optional<UiRect> clip;
  for (const SceneObject* at = &object; at; at = at->ParentObject()) {
    const RectMask* mask = at->GetComponent<RectMask>();
    const RectTransform* rect = at->GetComponent<RectTransform>();
    if (!mask || !mask->IsLive() || !rect) continue;
    const UiRect area = rect->WorldRect();
    if (!clip) {
      clip = area;
    } else {
      clip->min = glm::max(clip->min, area.min);
      clip->max = glm::min(clip->max, area.max);
    }
  }
  // Masks spanning x 0 to 100 and 200 to 300 give min 200, max 100; max becomes 200.
  if (clip) clip->max = glm::max(clip->max, clip->min);  // empty, never inverted
  return clip;
}

}  // namespace engine
