/*
 * Fits the UI canvas into a window and converts insets and pixel budgets against that fit. For
 * derives size, then scale, then offset, each from the one before. The other functions read the
 * finished frame, with Screen supplying the current window.
 */
#include "engine/ui/ReferenceFrame.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/Screen.h"

namespace engine {

ReferenceFrame ReferenceFrame::For(glm::vec2 windowSize) {
  ReferenceFrame frame;
  const glm::vec2 window = glm::max(windowSize, glm::vec2{1.f});
  const float aspect = std::clamp(window.x / window.y, kTallest, kWidest);
  constexpr float design = kReferenceSize.x / kReferenceSize.y;
  // One side keeps its design value and the other grows. A 1920 x 1080 window clamps to 0.75,
  // giving a 1440 x 1920 canvas, scale 0.5625 and offset (555, 0).
  frame.size = aspect < design ? glm::vec2{kReferenceSize.x, kReferenceSize.x / aspect}
                               : glm::vec2{kReferenceSize.y * aspect, kReferenceSize.y};
  frame.scale = std::min(window.x / frame.size.x, window.y / frame.size.y);
  frame.offset = (window - frame.size * frame.scale) * 0.5f;
  return frame;
}

ReferenceFrame ReferenceFrame::Current() { return For(Screen::Size()); }

Insets ReferenceFrame::SafeInsets(glm::vec2 windowSize, const Insets& window) const {
  const glm::vec2 far = windowSize - offset - WindowSizeOfReference();  // the right and top bars
  const auto covered = [this](float inset, float bar) {
    return std::max(inset - bar, 0.f) / scale;
  };
  return {covered(window.left, offset.x), covered(window.right, far.x), covered(window.top, far.y),
          covered(window.bottom, offset.y)};
}

Insets ReferenceFrame::CurrentSafeInsets() {
  return Current().SafeInsets(Screen::Size(), Screen::SafeInsets());
}

float ReferenceFrame::ScaleForPixels(float pixels) const {
  const glm::vec2 view = WindowSizeOfReference();
  const float area = view.x * view.y;
  if (area <= pixels || area <= 0.f) return 1.f;
  // The root is needed because the scale applies to both sides: 518400 pixels for a 1080 x 1920
  // view gives 0.5.
  return std::sqrt(std::max(pixels, 0.f) / area);
}

}  // namespace engine
