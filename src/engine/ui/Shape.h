#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

// How the Image on the same object is drawn when it has no picture: a box with rounded corners
// whose colour runs from `gradient` lighter at the top to as much darker at the bottom, inside a
// border, standing on a lip (a rim `lip` units high below it, in `lipColor`, that says "press
// me"). Sizes are reference units. A Filled image keeps the whole box's corners and shows the
// filled part of it.
class Shape final : public ComponentOf<Shape> {
 public:
  float cornerRadius = 0.f;
  float gradient = 0.f;  // 0.08: the top 8 % lighter, the bottom 8 % darker
  float borderWidth = 0.f;
  Color borderColor = Color::Clear();
  float lip = 0.f;
  Color lipColor = Color::Clear();
};

}  // namespace engine
