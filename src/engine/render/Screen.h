#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Distances from each edge of the window, in window pixels.
struct Insets {
  float left = 0.f;
  float right = 0.f;
  float top = 0.f;
  float bottom = 0.f;
  bool operator==(const Insets&) const = default;
};

// The size of the window's drawable area in pixels. The desktop backend sets it on every resize;
// without one it stays at the UI reference resolution (1080 x 1920), which is what headless runs
// and their scripted pointer positions assume.
class Screen {
 public:
  static glm::vec2 Size();
  static int Width();
  static int Height();
  static void SetSize(int width, int height);  // values below 1 become 1
  // The parts of the window a phone's notch, rounded corners or system bars cover (the browser's
  // safe-area insets); none on the desktop and headless. Negative values become 0.
  static Insets SafeInsets();
  static void SetSafeInsets(Insets insets);
};

}  // namespace engine
