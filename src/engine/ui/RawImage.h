#pragma once

#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Shows a texture that the program made, such as a camera's off-screen target, tinted by
// `color`. Without a texture it shows its colour.
class RawImage final : public ComponentOf<RawImage, Graphic> {
 public:
  std::shared_ptr<RenderTexture> texture;
};

}  // namespace engine
