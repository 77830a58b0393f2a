#pragma once

#include <glm/vec2.hpp>

#include "engine/render/Screen.h"

namespace engine {

// Maps between window pixels and the UI's reference units. Layouts are made for a portrait
// canvas of 1080 x 1920 units (9:16); a window of another shape gets a canvas of its shape,
// never smaller than that: a taller one a taller canvas (1080 x 2340 at 9:19.5), a wider one a
// wider canvas (1440 x 1920 at 3:4), so anchored elements keep to the window's edges. Past
// 9:21 and 3:4 (a landscape window) the canvas keeps the nearest of those shapes and stands in
// the middle of the window, with bars at the sides or above and below. The canvas is scaled
// uniformly; both spaces have their origin bottom-left.
struct ReferenceFrame {
  static constexpr glm::vec2 kReferenceSize{1080.f, 1920.f};
  static constexpr float kTallest = 9.f / 21.f;  // width over height
  static constexpr float kWidest = 3.f / 4.f;

  glm::vec2 size = kReferenceSize;  // the canvas in reference units
  glm::vec2 offset{0.f};            // window pixels of the canvas's bottom-left corner
  float scale = 1.f;                // window pixels per reference unit

  static ReferenceFrame For(glm::vec2 windowSize);
  // The frame of the current window (Screen::Size()).
  static ReferenceFrame Current();

  glm::vec2 ToReference(glm::vec2 window) const { return (window - offset) / scale; }
  glm::vec2 ToWindow(glm::vec2 reference) const { return reference * scale + offset; }
  glm::vec2 WindowSizeOfReference() const { return size * scale; }

  // What a window's safe-area insets (window pixels) take of the canvas, in reference units: of
  // each inset, the part the bar on that side (past 9:21 or 3:4) does not already cover.
  Insets SafeInsets(glm::vec2 windowSize, const Insets& window) const;
  // The same for the current window and its insets (Screen::SafeInsets()).
  static Insets CurrentSafeInsets();
  // The render scale (each way) at which the canvas's view covers at most `pixels` window
  // pixels: 1 when it already does.
  float ScaleForPixels(float pixels) const;
};

}  // namespace engine
