#include "engine/ui/ReferenceFrame.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/render/Screen.h"

namespace engine {

ReferenceFrame ReferenceFrame::For(glm::vec2 windowSize) {
  ReferenceFrame frame;
  const glm::vec2 window = glm::max(windowSize, glm::vec2{1.f});
  const float aspect = std::clamp(window.x / window.y, kTallest, kWidest);
  constexpr float design = kReferenceSize.x / kReferenceSize.y;
  frame.size = aspect < design ? glm::vec2{kReferenceSize.x, kReferenceSize.x / aspect}
                               : glm::vec2{kReferenceSize.y * aspect, kReferenceSize.y};
  frame.scale = std::min(window.x / frame.size.x, window.y / frame.size.y);
  frame.offset = (window - frame.size * frame.scale) * 0.5f;
  return frame;
}

ReferenceFrame ReferenceFrame::Current() { return For(Screen::Size()); }

}  // namespace engine
