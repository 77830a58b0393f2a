#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

// Base of the visible UI elements (Image, RawImage, Text). A graphic fills its object's
// RectTransform. With `raycastTarget` it catches the pointer: a click goes to the nearest Button
// on it or its parents, and it hides what lies beneath from the pointer.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace engine
