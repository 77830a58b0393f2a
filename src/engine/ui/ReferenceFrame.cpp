/*
 * Fits the portrait reference area into a window at one uniform scale, centred.
 */
#include "engine/ui/ReferenceFrame.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/render/Screen.h"

namespace engine {

ReferenceFrame ReferenceFrame::For(glm::vec2 windowSize) {
  ReferenceFrame frame;
  // At least one pixel each way keeps the scale, which ToReference divides by, above zero.
  const glm::vec2 size = glm::max(windowSize, glm::vec2{1.f});
  // A 1920 x 1080 window gives min(1.78, 0.5625) = 0.5625 and an offset of (656.25, 0).
  frame.scale = std::min(size.x / kReferenceSize.x, size.y / kReferenceSize.y);
  frame.offset = (size - kReferenceSize * frame.scale) * 0.5f;
  return frame;
}

ReferenceFrame ReferenceFrame::Current() { return For(Screen::Size()); }

}  // namespace engine
