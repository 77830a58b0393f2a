#pragma once

#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Shows a texture that the program made, such as a camera's off-screen target, tinted by
// `color`. Without a texture it shows nothing, so a preview whose studio has not drawn yet stays
// empty rather than a box of its colour. A silhouette shows only the shape of what the
// texture holds: `color` wherever the texture is opaque (an off-screen target cleared to a clear
// background), such as a figure not unlocked yet.
class RawImage final : public ComponentOf<RawImage, Graphic> {
 public:
  std::shared_ptr<RenderTexture> texture;
  bool silhouette = false;
};

}  // namespace engine
