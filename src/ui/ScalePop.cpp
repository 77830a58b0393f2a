/*
 * Animates an element's x and y scale as a multiple of its resting size. Pop and Land choose the
 * kind of motion and restart the clock, OnFrame turns elapsed time into a factor, and Finish
 * restores the exact size and returns to idle. LandInTurn staggers several landings by giving each
 * a longer delay.
 */
#include "ui/ScalePop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include "ui/Kit.h"

namespace lightfoot {

void ScalePop::Start(Kind kind, float delay) {
  // A pop over a pop keeps the size it stood at before the first.
  if (kind_ == Kind::None) rest_ = GetTransform().localScale;
  kind_ = kind;
  elapsed_ = 0.f;
  delay_ = std::max(delay, 0.f);
}

void ScalePop::Pop() {
  if (kit::MotionReduced()) return;
  Start(Kind::Pop, 0.f);
}

void ScalePop::Land(float delay) {
  if (kit::MotionReduced()) {
    if (kind_ != Kind::None) Finish();
    return;
  }
  Start(Kind::Land, delay);
  // Hides the element at once; otherwise it would stand at full size until the delay had passed.
  Apply(0.f);
}

void ScalePop::Apply(float factor) {
  GetTransform().localScale = {rest_.x * factor, rest_.y * factor, rest_.z};
}

void ScalePop::Finish() {
  Apply(1.f);
  kind_ = Kind::None;
}

void ScalePop::OnFrame() {
  if (kind_ == Kind::None) return;
  elapsed_ += engine::Time::AppDeltaTime();
  const float since = elapsed_ - delay_;
  if (since < 0.f) return;
  if (kind_ == Kind::Pop) {
    const float t = std::min(since / std::max(popSeconds, 1e-3f), 1.f);
    // Half a sine wave: the factor is 1 at t = 0, `peak` at t = 0.5 and 1 again at t = 1.
    Apply(1.f + (peak - 1.f) * std::sin(std::numbers::pi_v<float> * t));
    if (t >= 1.f) Finish();
    return;
  }
  const float t = std::min(since / std::max(landSeconds, 1e-3f), 1.f);
  // Cubic ease-out: t = 0.5 gives 0.875, so from 1.6 the factor is already 1.075.
  const float eased = 1.f - (1.f - t) * (1.f - t) * (1.f - t);
  Apply(landFrom + (1.f - landFrom) * eased);
  if (t >= 1.f) {
    Finish();
    if (engine::ParticleEffect* burst = sparks.Get()) burst->Play();
  }
}

void ScalePop::OnDisable() {
  if (kind_ != Kind::None) Finish();
}

void LandInTurn(const std::vector<engine::SceneObject*>& objects, float apart) {
  float delay = 0.f;
  for (engine::SceneObject* object : objects) {
    // Skipped objects use up no delay, so the stars that do land stay evenly spaced.
    if (!object || !object->ActiveInHierarchy()) continue;
    if (auto* pop = object->GetComponent<ScalePop>()) {
      pop->Land(delay);
      delay += apart;
    }
  }
}

}  // namespace lightfoot
