#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Light;
class MeshRenderer;
class ParticleEffect;
class Transform;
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

// Breathes the alpha of the mesh on its object between `low` and `high` (a camera's view area).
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

// The elevator's lamp over the doors and its cabin light, on the elevator's "ElevatorLook":
// amber and dark with the doors shut, green with a warm light inside as they slide open (read
// from the left door's place, so the doors' own animation drives it).
class DoorLight : public engine::ComponentOf<DoorLight> {
 public:
  float closedX = 0.f;       // the left door's local x when shut
  float openDistance = 1.f;  // how far it slides to be open
  float intensity = 1.8f;    // of the cabin light, fully open
  // 0 shut to 1 open, as last seen.
  float Openness() const { return open_; }
  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Handle<engine::Transform> door_;
  engine::Handle<engine::MeshRenderer> lamp_;
  engine::Handle<engine::Light> light_;
  float open_ = 0.f;
};

}  // namespace lightfoot
