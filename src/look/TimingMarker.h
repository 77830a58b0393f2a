#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class MeshRenderer;
class SceneObject;
class Scene;
}  // namespace engine

namespace lightfoot {

// The look of the timing-zone marker on the corridor floor in front of an obstacle: the right
// moment ("Green") is a solid band with rings on it and posts at the walls, as deep as the good
// timing window, too early and too late ("Red") are hatched bands before and after it. Shape tells
// them apart as well as colour, so a colour-blind player reads it too; the stored setting
// "high_contrast" (1) switches to a palette of cyan and white against orange and black. It sits on
// the marker's root and keeps the bands flat on the floor and their size whatever obstacle it is
// parented to.
class TimingMarker : public engine::ComponentOf<TimingMarker> {
 public:
  static constexpr const char* HighContrastKey = "high_contrast";

  struct Palette {
    engine::Color good, goodSymbol, bad, badSymbol;
  };
  static Palette PaletteFor(bool highContrast);

  // Builds the bands under the zone's "Green" and "Red" objects and adds the component.
  static TimingMarker* Build(engine::Scene& scene, engine::SceneObject& zone,
                             engine::SceneObject& green, engine::SceneObject& red);

  bool IsHighContrast() const { return highContrast_; }
  // The good timing window, as distances between the player and the obstacle (far, then near):
  // the solid band then covers the floor the player crosses while the obstacle is that far away,
  // the hatched bands lie just before and after it. Unset, the band is one unit deep under the
  // marker.
  void SetWindow(float far, float near);
  void OnFrame() override;

 private:
  void Apply(bool highContrast);
  void Shape(float goodDepth);

  engine::Handle<engine::SceneObject> green_, red_;
  engine::Handle<engine::MeshRenderer> goodBand_, goodSymbols_, badBand_, badSymbols_;
  bool highContrast_ = false;
  bool applied_ = false;
  float windowFar_ = 0.f;
  float windowNear_ = 0.f;
};

}  // namespace lightfoot
