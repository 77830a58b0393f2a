/*
 * Runs a small pool of particles from birth to death on the processor. Play arms the emission and
 * fires the burst, then each Simulate step ages and moves the live particles, removes the expired
 * ones and lets Emit add new ones at the set rate. Two flags carry the state: emission can end
 * while the effect still counts as playing, until the pool is empty.
 */
#include "engine/animation/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

float ParticleEffect::Random01() {
  if (state_ == 0) state_ = seed ? seed : 1u;
  // xorshift32: cheap, deterministic, private to the effect so effects do not disturb the
  // game's shared generator.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return float(state_ >> 8) / float(1u << 24);
}

void ParticleEffect::Emit() {
  // At the cap the call returns before drawing random numbers, so a refused particle does not
  // advance the sequence. A negative cap counts as 0.
  if (particles_.size() >= size_t(std::max(0, maxParticles))) return;
  Particle particle;
  glm::vec3 origin = GetTransform().Position();
  glm::vec3 scatter(Random01() * 2.f - 1.f, Random01() * 2.f - 1.f, Random01() * 2.f - 1.f);
  particle.position = origin + scatter * spawnRadius;
  glm::vec3 axis = glm::length(direction) > 0.f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
  glm::vec3 spread(Random01() * 2.f - 1.f, Random01() * 2.f - 1.f, Random01() * 2.f - 1.f);
  glm::vec3 heading = axis + spread * speedSpread;
  // Spread can cancel the axis almost exactly, and normalizing a near-zero vector would give
  // garbage or NaN.
  if (glm::length(heading) < 1e-4f) heading = axis;
  // Normalizing makes the spread change the direction only; particles all start at `startSpeed`.
  particle.velocity = glm::normalize(heading) * startSpeed;
  particle.lifetime = lifetime;
  particle.size = startSize;
  particles_.push_back(particle);
}

// Live particles from an earlier play are kept and count towards the cap, so the burst may be cut
// short.
void ParticleEffect::Play() {
  particles_.reserve(size_t(std::max(0, maxParticles)));
  playing_ = true;
  emitting_ = true;
  emitTime_ = 0.f;
  emitBalance_ = 0.f;
  for (int i = 0; i < burst; ++i) Emit();
}

void ParticleEffect::Stop(bool clear) {
  // Must come before Clear, which ends the playing state only once emission is off.
  emitting_ = false;
  if (clear) Clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleEffect::Clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

void ParticleEffect::Simulate(float deltaSeconds) {
  if (!playing_ || deltaSeconds <= 0.f) return;
  for (Particle& particle : particles_) {
    particle.age += deltaSeconds;
    particle.velocity += gravity * deltaSeconds;
    particle.position += particle.velocity * deltaSeconds;
  }
  // Expired particles go before emission, so their places are free for this step's births.
  // Newborns are first moved in the next step.
  std::erase_if(particles_,
                [](const Particle& particle) { return particle.age >= particle.lifetime; });
  if (emitting_) {
    emitTime_ += deltaSeconds;
    // Fractions carry over between steps: at rate 20 and steps of 0.02 s the balance grows by 0.4,
    // so the third step reaches 1.2, emits one and keeps 0.2.
    emitBalance_ += rate * deltaSeconds;
    while (emitBalance_ >= 1.f) {
      // Paid off even when Emit refuses at the cap, so no backlog bursts out later.
      emitBalance_ -= 1.f;
      Emit();
    }
    if (!loop && emitTime_ >= duration) emitting_ = false;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::OnCreate() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnFrame() { Simulate(Time::DeltaTime()); }

void ParticleEffect::DescribeFields(FieldTable<ParticleEffect>& table) {
  table.Add("playOnAwake", &ParticleEffect::playOnAwake);
  table.Add("loop", &ParticleEffect::loop);
  table.Add("duration", &ParticleEffect::duration);
  table.Add("rate", &ParticleEffect::rate);
  table.Add("burst", &ParticleEffect::burst);
  table.Add("maxParticles", &ParticleEffect::maxParticles);
  table.Add("lifetime", &ParticleEffect::lifetime);
  table.Add("startSpeed", &ParticleEffect::startSpeed);
  table.Add("speedSpread", &ParticleEffect::speedSpread);
  table.Add("direction", &ParticleEffect::direction);
  table.Add("gravity", &ParticleEffect::gravity);
  table.Add("spawnRadius", &ParticleEffect::spawnRadius);
  table.Add("startSize", &ParticleEffect::startSize);
  table.Add("color", &ParticleEffect::color);
  table.Add("colorOverLife", &ParticleEffect::colorOverLife);
  table.Add("endColor", &ParticleEffect::endColor);
  table.Add("seed", &ParticleEffect::seed);
}

}  // namespace engine
