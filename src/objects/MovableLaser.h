#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// A laser (or any part) that moves, turns and scales from the pose it had when first shown to an
// end pose, optionally back and forth. Poses are local to the laser's parent; times are game
// time. It runs in the physics steps: movement only while the game is in Play, turning and
// scaling in any state.
class MovableLaser : public engine::ComponentOf<MovableLaser> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<MovableLaser>& table);
  glm::vec3 endPosition{0.f};
  glm::quat endRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 endScale{1.f};
  bool move = false;
  bool rotate = false;
  bool scale = false;
  bool snapToRange = false;  // takes the obstacle's speed and delay factors
  bool loop = false;         // written by the obstacle
  float moveDelay = 0.f;
  float rotationDelay = 0.f;
  float scaleDelay = 0.f;
  float moveSpeed = 1.f;      // share of the outward leg's length closed per physics step
  float rotationSpeed = 1.f;  // growth per second of the turning share
  float scaleDuration = 1.f;  // seconds from start to end scale

  glm::vec3 startPosition{0.f};
  glm::quat startRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 startScale{1.f};
  float moveDelayTime = 0.f;
  float rotationDelayTime = 0.f;
  float scaleDelayTime = 0.f;
  bool reachedTargetPosition = false;
  bool reachedTargetRotation = false;
  float startMoveTime = 0.f;  // game time the current leg began; 0: no leg under way
  float journeyLength = 0.f;
  float distCovered = 0.f;
  float fractionOfJourney = 0.f;
  float scaleElapsedTime = 0.f;

  // Distance below which a leg counts as arrived, and angle (degrees) below which a turn does.
  static constexpr float ArriveDistance = 0.02f;
  static constexpr float ArriveAngle = 0.25f;

  // Multiplies the delays by `delay` (re-arming the countdowns) and the speeds by `speed`; only
  // with snapToRange.
  void SetMultiplier(float speed, float delay);

  // The game time at which the laser first became active (its start pose was taken then).
  double ActivationTime() const { return activationTime_; }

  // First activation: the start pose and the delays.
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  void StepMovement(float now);
  void StepRotation(float now);
  void StepScale(float step);

  double activationTime_ = 0;
  float rotationLegStart_ = -1.f;  // game time the current turn began; negative: none
};

}  // namespace lightfoot
