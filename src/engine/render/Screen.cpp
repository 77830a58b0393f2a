/*
 * Keeps one window size and one set of safe insets for the whole process, clamped when set so that
 * readers need no checks of their own.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int screenWidth = 1080;
int screenHeight = 1920;
Insets safeInsets;
}  // namespace

glm::vec2 Screen::Size() {
  return {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}
int Screen::Width() { return screenWidth; }
int Screen::Height() { return screenHeight; }
void Screen::SetSize(int width, int height) {
  // Never 0, so an aspect ratio can be divided out.
  screenWidth = std::max(width, 1);
  screenHeight = std::max(height, 1);
}
Insets Screen::SafeInsets() { return safeInsets; }
void Screen::SetSafeInsets(Insets insets) {
  safeInsets = {std::max(insets.left, 0.f), std::max(insets.right, 0.f), std::max(insets.top, 0.f),
                std::max(insets.bottom, 0.f)};
}

}  // namespace engine
