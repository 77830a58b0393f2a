#pragma once

#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/ParticleEffect.h"

namespace engine {
class SceneObject;
}

namespace lightfoot {

// Juice on a UI element's scale, on the app's clock. Pop() swells it to `peak` times its size
// and back over `popSeconds` (a counter as a coin lands on it); Land(delay) keeps it out of
// sight (scale 0) for `delay`, then brings it in from `landFrom` times its size down to its own
// with an ease-out over `landSeconds` and bursts `sparks` as it arrives (a star awarded). With
// "reduced_motion" on (kit::MotionReduced) nothing moves: a landing shows the element at once.
class ScalePop final : public engine::ComponentOf<ScalePop> {
 public:
  float peak = 1.15f;
  float popSeconds = 0.12f;
  float landFrom = 1.6f;
  float landSeconds = 0.2f;
  engine::Handle<engine::ParticleEffect> sparks;

  void Pop();
  void Land(float delay);
  bool IsPlaying() const { return kind_ != Kind::None; }

  void OnFrame() override;
  // Stands the element back at its own size, so a screen closed mid-pop opens unscaled.
  void OnDisable() override;
  auto HandleFields() { return std::tie(sparks); }

 private:
  enum class Kind { None, Pop, Land };
  void Start(Kind kind, float delay);
  void Apply(float factor);
  void Finish();

  Kind kind_ = Kind::None;
  float elapsed_ = 0.f;
  float delay_ = 0.f;
  glm::vec3 rest_{1.f};
};

// Lands each of `objects` that shows (and carries a ScalePop) in turn, `apart` seconds after the
// one before: the stars of a rating or a reward coming in one by one.
void LandInTurn(const std::vector<engine::SceneObject*>& objects, float apart = 0.15f);

}  // namespace lightfoot
