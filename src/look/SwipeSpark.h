#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class MeshRenderer;
class ParticleEffect;
class Scene;
}  // namespace engine

namespace lightfoot {

// The reward of a swipe at the right moment: a gold ring that widens and fades on the floor
// round the agent's feet, and a burst of sparks. With reduced motion the ring only fades where
// it is and no sparks fly.
class SwipeSpark : public engine::ComponentOf<SwipeSpark> {
 public:
  static constexpr float Seconds = 0.32f;
  static constexpr float StartDiameter = 0.5f;
  static constexpr float EndDiameter = 2.4f;

  // Builds the ring and the sparks under a new object of `scene`.
  static SwipeSpark* Build(engine::Scene& scene);

  void Play(glm::vec3 feet, bool reducedMotion);
  bool IsPlaying() const { return left_ > 0.f; }
  float RingDiameter() const;

  void OnFrame() override;

 private:
  engine::Handle<engine::MeshRenderer> ring_;
  engine::Handle<engine::ParticleEffect> sparks_;
  float left_ = 0.f;
  bool grows_ = true;
};

// The shortest distance between the segments a0..a1 and b0..b1 (a beam and the agent's body).
float SegmentDistance(glm::vec3 a0, glm::vec3 a1, glm::vec3 b0, glm::vec3 b1);

}  // namespace lightfoot
