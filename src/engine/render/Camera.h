#pragma once

#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// A perspective view from its object along the object's +z, with +y up. A camera with a target
// texture draws only into that texture (a preview studio); the others draw to the window in
// order of `depth`, lowest first.
class Camera final : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60.f;  // vertical, in degrees
  float nearClip = 0.1f;
  float farClip = 200.f;
  float depth = 0.f;
  bool clearColorBuffer = true;  // false: draw over what earlier cameras drew (depth still cleared)
  Color backgroundColor{0.05f, 0.05f, 0.08f, 1.f};
  // The sky: with an alpha above 0, the view above the horizon shades from `backgroundColor` at
  // the horizon (where fog of that colour meets it) up to this colour at the top edge.
  Color backgroundTop{0.f, 0.f, 0.f, 0.f};
  // Nothing that comes closer to the eye than this (world units; at least the reach of the near
  // plane) is drawn: a mesh going by the camera would cover the whole view with one flat colour.
  float clearance = 0.f;
  std::shared_ptr<RenderTexture> targetTexture;  // null: the window
  // The renderer layers this camera draws (bit n: layer n), so a preview studio's camera sees
  // only its model and the main camera never sees the studio.
  std::uint32_t cullingMask = 0xFFFFFFFFu;

  bool Sees(int layer) const {
    return layer >= 0 && layer < 32 && (cullingMask >> static_cast<unsigned>(layer)) & 1u;
  }

  // World to camera, and camera to clip space for a viewport of this aspect (width / height).
  glm::mat4 ViewMatrix() const;
  // The projection for a view of `aspect` (width over height). A view narrower than
  // `narrowest` sees as wide as one of that shape would (and more above and below): the
  // window's cameras keep the width of the portrait view they were framed for on a tall phone.
  glm::mat4 ProjectionMatrix(float aspect, float narrowest = 0.f) const;

  // The first live camera without a target texture, lowest depth first; nullptr when none.
  static Camera* Main();
};

}  // namespace engine
