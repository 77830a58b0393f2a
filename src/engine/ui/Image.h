#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/AssetRef.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A picture (or a plain colour when it has none) tinted by `color`. A picture whose path is one
// icon code point (a character of the private-use area, as the game names its icons) is that
// icon of the icon font, drawn as large as fits the rectangle and centred in it, in `color`, so
// a sprite can be an icon: `image.picture = {icons::Key}`. A Filled image shows only
// `fillAmount` (0 to 1) of itself: from the left (Horizontal, origin 0) or the right (origin 1),
// from the bottom (Vertical, origin 0) or the top (origin 1), or as a sweep clockwise from the
// top (Radial360).
class Image final : public ComponentOf<Image, Graphic> {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  PictureRef picture;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.f;
  bool preserveAspect = false;

  float ClampedFill() const { return std::clamp(fillAmount, 0.f, 1.f); }
  // The icon the picture names, or 0 when it names a file (or nothing). Icons ignore the fill.
  std::uint32_t Icon() const;
};

}  // namespace engine
