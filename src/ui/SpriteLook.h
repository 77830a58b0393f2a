#pragma once

#include "engine/AssetRef.h"
#include "engine/Color.h"
#include "engine/ui/Image.h"

namespace lightfoot {

// A sprite as a screen swaps it onto an image: its picture (a file's path or an icon,
// icons::...) and its tint. An empty picture keeps the image's own.
struct SpriteLook {
  engine::PictureRef picture;
  engine::Color color;

  void ShowOn(engine::Image& image) const {
    if (!picture.Empty()) image.picture = picture;
    image.color = color;
  }
  bool IsShownOn(const engine::Image& image) const {
    return (picture.Empty() || image.picture == picture) && image.color == color;
  }
};

}  // namespace lightfoot
