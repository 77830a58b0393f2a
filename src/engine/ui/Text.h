#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label inside its rectangle: UTF-8, "\n" breaks lines, long lines wrap at spaces.
// `fontSize` is the line height in reference units. Text does not catch the pointer by default,
// so labels on buttons never stand in a click's way.
class Text final : public ComponentOf<Text, Graphic> {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 48.f;
  Alignment alignment = Alignment::MiddleCenter;
  float lineSpacing = 1.f;
};

}  // namespace engine
