#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Light;
class MeshRenderer;
class ParticleEffect;
}  // namespace engine

namespace lightfoot {

// The glow around a laser beam: soft additive quads and the emitters' lenses take the beam's
// current colour (obstacles recolour their lasers at run time) with a slight shimmer.
class LaserGlow : public engine::ComponentOf<LaserGlow> {
 public:
  float glowAlpha = 0.32f;
  void OnFrame() override;

 private:
  float phase_ = 0.f;
};

// Breathes the alpha of the mesh on its object between `low` and `high` (a camera's view cone).
class Pulse : public engine::ComponentOf<Pulse> {
 public:
  float low = 0.08f;
  float high = 0.26f;
  float hertz = 1.4f;
  void OnFrame() override;

 private:
  float phase_ = 0.f;
};

// The warm light of a flame thrower: on while any flame of its obstacle burns, flickering.
class FlameLight : public engine::ComponentOf<FlameLight> {
 public:
  float intensity = 1.6f;
  void OnFrame() override;

 private:
  float phase_ = 0.f;
};

}  // namespace lightfoot
