/*
 * Drives three independent motions from one physics step, each with its own countdown and progress
 * state. OnStart records the local start pose and arms the countdowns, so it has to run before the
 * first step. Movement and rotation swap between outward and return legs through their reached
 * flags, returning only with loop; scaling runs one way.
 */
#include "objects/MovableLaser.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include "core/GameManager.h"

namespace lightfoot {
namespace {

// Turns the quaternion dot product into an angle: a dot of 0.7071 gives acos 45 degrees, doubled
// to 90. The absolute value is needed because q and -q are the same rotation, and the cap at 1
// because acos of anything larger is NaN.
float AngleDegrees(const glm::quat& a, const glm::quat& b) {
  float dot = std::min(1.f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.f * std::acos(dot));
}

}  // namespace

// The factors are written into the settings themselves, so calls compound: a moveDelay of 2 halved
// twice ends at 0.5. A call before OnStart still counts, since OnStart arms the countdowns from
// the scaled delays.
void MovableLaser::SetMultiplier(float speed, float delay) {
  if (!snapToRange) return;
  moveDelay *= delay;
  rotationDelay *= delay;
  scaleDelay *= delay;
  moveDelayTime = moveDelay;
  rotationDelayTime = rotationDelay;
  scaleDelayTime = scaleDelay;
  moveSpeed *= speed;
  rotationSpeed *= speed;
}

void MovableLaser::OnStart() {
  moveDelayTime = moveDelay;
  rotationDelayTime = rotationDelay;
  scaleDelayTime = scaleDelay;
  engine::Transform& transform = GetTransform();
  startPosition = transform.localPosition;
  startRotation = transform.localRotation;
  startScale = transform.localScale;
  activationTime_ = engine::Time::GameTime();
}

void MovableLaser::OnPhysicsStep() {
  const float step = engine::Time::DeltaTime();
  const float now = float(engine::Time::GameTime());
  // The countdowns fall in every game state, so a move delay can run out before Play; movement
  // then starts with the first Play step.
  moveDelayTime -= step;
  rotationDelayTime -= step;
  scaleDelayTime -= step;
  if (move && moveDelayTime <= 0.f && GameManager::CurrentState() == GameState::Play)
    StepMovement(now);
  if (rotate && rotationDelayTime <= 0.f) StepRotation(now);
  if (scale && scaleDelayTime <= 0.f && scaleElapsedTime < scaleDuration) StepScale(step);
}

void MovableLaser::StepMovement(float now) {
  engine::Transform& transform = GetTransform();
  glm::vec3 position = transform.localPosition;
  if (!reachedTargetPosition) {
    if (startMoveTime <= 0.f) {
      startMoveTime = now;
      journeyLength = glm::distance(position, endPosition);
    }
    // distCovered does not grow with time, so each step closes a share of the gap still left and
    // the laser slows towards the end: with length 10 and speed 1 the gap goes 10, 9, 8.1. The
    // share drops to 0.8 of that once elapsed seconds times the previous share reach 0.9.
    distCovered = (now - startMoveTime) * fractionOfJourney >= 0.9f ? 0.8f * moveSpeed : moveSpeed;
    // A leg of length 0 (already at the target) counts as arrived at once.
    fractionOfJourney = journeyLength > 0.f ? distCovered / journeyLength : 1.f;
    transform.localPosition =
        glm::mix(position, endPosition, std::clamp(fractionOfJourney, 0.f, 1.f));
    if (glm::distance(transform.localPosition, endPosition) <= ArriveDistance) {
      startMoveTime = 0.f;
      reachedTargetPosition = true;
      engine::Log::Info("{0} OnEndMove", GetObject().name);
    }
  } else if (loop) {
    if (startMoveTime <= 0.f) {
      startMoveTime = now;
      journeyLength = glm::distance(position, startPosition);
    }
    // On the way back the share does grow with time, reaching 1 after journeyLength / moveSpeed
    // seconds, which ends the leg at the latest.
    float fraction = journeyLength > 0.f ? (now - startMoveTime) * moveSpeed / journeyLength : 1.f;
    transform.localPosition = glm::mix(position, startPosition, std::clamp(fraction, 0.f, 1.f));
    if (glm::distance(transform.localPosition, startPosition) <= ArriveDistance) {
      startMoveTime = 0.f;
      reachedTargetPosition = false;
    }
  }
}

void MovableLaser::StepRotation(float now) {
  if (reachedTargetRotation && !loop) return;
  engine::Transform& transform = GetTransform();
  const glm::quat& target = reachedTargetRotation ? startRotation : endRotation;
  // The turning share grows with the time since the turn began, so every turn ends: once the
  // share reaches 1 (after 1 / rotationSpeed seconds) the laser stands on its target.
  if (rotationLegStart_ < 0.f) rotationLegStart_ = now;
  float share = std::clamp((now - rotationLegStart_) * rotationSpeed, 0.f, 1.f);
  transform.localRotation = glm::slerp(transform.localRotation, target, share);
  if (AngleDegrees(transform.localRotation, target) <= ArriveAngle) {
    // Without loop the check at the top now ends the rotation; with loop the flipped flag selects
    // the opposite target.
    reachedTargetRotation = !reachedTargetRotation;
    rotationLegStart_ = -1.f;
  }
}

void MovableLaser::StepScale(float step) {
  float progress =
      scaleDuration > 0.f ? std::clamp(scaleElapsedTime / scaleDuration, 0.f, 1.f) : 1.f;
  GetTransform().localScale = startScale + (endScale - startScale) * progress;
  scaleElapsedTime += step;
}

void MovableLaser::DescribeFields(engine::FieldTable<MovableLaser>& table) {
  table.Add("endPosition", &MovableLaser::endPosition);
  table.Add("endRotation", &MovableLaser::endRotation);
  table.Add("endScale", &MovableLaser::endScale);
  table.Add("move", &MovableLaser::move);
  table.Add("rotate", &MovableLaser::rotate);
  table.Add("scale", &MovableLaser::scale);
  table.Add("snapToRange", &MovableLaser::snapToRange);
  table.Add("loop", &MovableLaser::loop);
  table.Add("moveDelay", &MovableLaser::moveDelay);
  table.Add("rotationDelay", &MovableLaser::rotationDelay);
  table.Add("scaleDelay", &MovableLaser::scaleDelay);
  table.Add("moveSpeed", &MovableLaser::moveSpeed);
  table.Add("rotationSpeed", &MovableLaser::rotationSpeed);
  table.Add("scaleDuration", &MovableLaser::scaleDuration);
}

}  // namespace lightfoot
