#pragma once

#include "engine/Component.h"

namespace engine {

// The root of a UI tree: it covers the window's canvas (ReferenceFrame: 1080 x 1920 reference
// units at 9:16, taller or wider in other shapes of window). Canvases draw over the 3D scene in
// order of `sortingOrder` (equal orders in creation order); later siblings draw over earlier ones.
// A canvas makes sure the scene has an EventSystem, so its buttons get clicks.
class Canvas final : public ComponentOf<Canvas> {
 public:
  int sortingOrder = 0;
  // Lays the canvas's elements out inside the screen's safe area: the reference area less what
  // a notch, rounded corners or system bars cover of it (ReferenceFrame::CurrentSafeInsets).
  bool keepInSafeArea = false;

  void OnCreate() override;

  // The live top-level canvases (not inside another canvas) in drawing order.
  static std::vector<Canvas*> InDrawOrder();
};

}  // namespace engine
