#pragma once

#include <memory>

#include "engine/render/MeshData.h"

namespace lightfoot {

// The agent's cape as a shaped sheet instead of a box: two panels that hang from the shoulders,
// part down the spine (so the suit shows between them from behind), widen towards the hem, wrap
// forward around the body's sides and flare away from the legs, with a few vertical folds for
// the light to catch. Both faces are made, so the sheet draws from either side. Coordinates are
// the torso joint's: y up from the joint, the back towards -z.
class CapeMesh {
 public:
  struct Shape {
    float top = 0.56f;        // height of the upper edge, just under the shoulders' top
    float bottom = -0.5f;     // height of the hem
    float back = -0.165f;     // z of the upper edge at the spine, off the chest's back (-0.13)
    float topGap = 0.03f;     // half the parting at the top
    float bottomGap = 0.14f;  // half the parting at the hem
    float topWidth = 0.25f;   // half the width at the top, inside the shoulders (0.29)
    float bottomWidth = 0.36f;
    float flare = 0.16f;  // how far the hem stands off behind the upper edge
    float wrap = 0.1f;    // how far the outer edges come forward around the sides
    float fold = 0.018f;  // depth of the folds at the hem
  };

  // A long cape to the backs of the knees, or a short one to the waist.
  static Shape Long();
  static Shape Short();

  // The sheet between fractions `from` and `to` of the way down (0 the upper edge, 1 the hem):
  // the cloth with (0, 0.93) and its hem band with (0.93, 1), each in a colour of its own.
  static std::shared_ptr<const engine::MeshData> Make(const Shape& shape, float from, float to);

  // Fraction of the way down where the hem band starts.
  static constexpr float HemStart = 0.93f;
};

}  // namespace lightfoot
