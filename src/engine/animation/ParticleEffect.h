#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/Material.h"

namespace engine {

template <class T>
class FieldTable;

// A particle effect simulated as plain state: particles are born at the object's world position
// (within `spawnRadius`), fly with a random velocity around `direction` and fall with `gravity`,
// and die after their lifetime. Play starts emitting (a `burst` at once, then `rate` per second
// for `duration` seconds, or for ever when looping); Stop ends the emission and lets the live
// particles play out; Clear removes the live particles at once. The simulation runs in the frame
// call on game time; its storage is reserved once, so playing allocates nothing per frame.
class ParticleEffect final : public ComponentOf<ParticleEffect> {
 public:
  static void DescribeFields(FieldTable<ParticleEffect>& table);

  struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 0.1f;
  };

  bool playOnAwake = false;
  bool loop = false;
  float duration = 1.f;  // seconds of emission per play (not looping)
  float rate = 20.f;     // particles per second while emitting
  int burst = 0;         // particles born at once on Play
  int maxParticles = 64;
  float lifetime = 1.f;  // seconds
  float startSpeed = 1.f;
  float speedSpread = 0.5f;  // 0: all along `direction`, 1: any direction of the upper sphere
  glm::vec3 direction{0.f, 1.f, 0.f};
  glm::vec3 gravity{0.f};
  float spawnRadius = 0.f;
  float startSize = 0.1f;
  Color color = Color::White();
  // With `colorOverLife`, a particle turns from `color` to `endColor` as it ages (a flame's hot
  // core cooling to red).
  bool colorOverLife = false;
  Color endColor = Color::White();
  Material material;  // the look of the particles
  std::uint32_t seed = 1;

  void Play();
  // Ends the emission; with `clear` the live particles vanish too.
  void Stop(bool clear = false);
  void Clear();
  // True from Play until the effect has stopped emitting and its last particle died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  size_t ParticleCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Advances the simulation by `deltaSeconds`; the frame call passes the frame's game time.
  void Simulate(float deltaSeconds);

  void OnCreate() override;
  void OnFrame() override;

 private:
  float Random01();
  void Emit();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float emitTime_ = 0.f;     // seconds since Play
  float emitBalance_ = 0.f;  // particles owed to the rate
  std::uint32_t state_ = 0;  // random state; 0 until first used
};

}  // namespace engine
