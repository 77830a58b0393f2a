#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label inside its rectangle: UTF-8, "\n" breaks lines, long lines wrap at spaces.
// `fontSize` is the line height in reference units (descender to ascender, without the gap).
// Text does not catch the pointer by default, so labels on buttons never stand in a click's way.
//
// Code points of the Unicode private-use area (U+E000 to U+F8FF) are icons, drawn from the
// icon font in `iconColor` (or the text's colour while that is clear). An Outline on the same
// object draws a border of `effectDistance.x` around the letters, a Shadow a soft drop shadow.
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
  // Display is the face of titles, numbers and buttons; Body the face of running text.
  enum class Face { Body, Display };

  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 48.f;
  Alignment alignment = Alignment::MiddleCenter;
  float lineSpacing = 1.f;
  Face face = Face::Body;
  // Above 0, a text too wide or too tall for its rectangle at `fontSize` is drawn at the largest
  // size down to this one that fits (a longer translation then still stays inside its box).
  float minFontSize = 0.f;
  // Digits take the width of the widest digit, so a number that counts does not jitter.
  bool tabularFigures = false;
  Color iconColor = Color::Clear();
};

}  // namespace engine
