#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The size of the window's drawable area in pixels. The desktop backend sets it on every resize;
// without one it stays at the UI reference resolution (1080 x 1920), which is what headless runs
// and their scripted pointer positions assume.
class Screen {
 public:
  static glm::vec2 Size();
  static int Width();
  static int Height();
  static void SetSize(int width, int height);  // values below 1 become 1
};

}  // namespace engine
