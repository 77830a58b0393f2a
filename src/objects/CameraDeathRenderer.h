#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"

namespace engine {
class ParticleEffect;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

class Turret;

// The short firing sequence of a security-camera death: two guns beside the player fire two
// volleys, then the hit effect plays twice. The guns are hidden at every run start.
class CameraDeathRenderer : public engine::ComponentOf<CameraDeathRenderer> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<CameraDeathRenderer>& table);
  engine::Handle<Turret> leftTurret;
  engine::Handle<Turret> rightTurret;
  engine::Handle<engine::ParticleEffect> hitParticles;
  float startDelay = 0.5f;       // wait before the first shot
  float switchGunDelay = 0.25f;  // wait between volleys
  // The right gun fires this long after the left one in each volley.
  static constexpr float RightGunLag = 0.15f;

  // Shows the guns and (re)starts the firing sequence.
  void Play();
  bool IsFiring() const { return IsRoutineRunning(sequence_); }

  void OnCreate() override;

 private:
  void ShowTurrets(bool show);
  engine::Routine FiringSequence();

  engine::RoutineHandle sequence_;
  engine::Subscription stateSubscription_;
};

}  // namespace lightfoot
