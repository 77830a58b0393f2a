#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

namespace lightfoot {

// Keeps its object's rectangle as tall a share of its parent as `source` is filled: on a mask
// over a skin's colour preview, it fills the skin's silhouette from the feet up as the progress
// bar fills.
class SilhouetteFill final : public engine::ComponentOf<SilhouetteFill> {
 public:
  engine::Handle<engine::Image> source;

  void OnFrame() override;
  void RemapHandles(const engine::RemapTable& table) override;
};

}  // namespace lightfoot
