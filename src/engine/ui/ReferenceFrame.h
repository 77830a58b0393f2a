#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Maps between window pixels and the UI reference resolution (1080 x 1920, portrait). The
// reference area is scaled uniformly to fit the window and centred, leaving bars on the sides
// (a wide window) or above and below (a tall one). Both spaces have their origin bottom-left.
struct ReferenceFrame {
  static constexpr glm::vec2 kReferenceSize{1080.f, 1920.f};

  glm::vec2 offset{0.f};  // window pixels of the reference area's bottom-left corner
  float scale = 1.f;      // window pixels per reference unit

  static ReferenceFrame For(glm::vec2 windowSize);
  // The frame of the current window (Screen::Size()).
  static ReferenceFrame Current();

  glm::vec2 ToReference(glm::vec2 window) const { return (window - offset) / scale; }
  glm::vec2 ToWindow(glm::vec2 reference) const { return reference * scale + offset; }
  glm::vec2 WindowSizeOfReference() const { return kReferenceSize * scale; }
};

}  // namespace engine
