// Boosters and game speed: the operations of GameManager that apply and cancel booster effects
// and drive the speed factors along curves.
#include <utility>

#include "engine/Time.h"
#include "engine/animation/ParticleEffect.h"

#include "core/GameManager.h"
#include "util/Saturating.h"

namespace lightfoot {

namespace {
// The shared name ties the delayed calls together, so that a new shield can cancel one booked
// earlier by either a pickup or a hit.
constexpr const char* DisableShieldCall = "DisableShield";
// A touch of anything but glass ends the shield this long after the contact.
constexpr float ShieldEndAfterHit = 0.15f;
}  // namespace

// Time is added to the countdown at once, while extra money only gathers in ExtraMoney, with a
// saturating sum that cannot overflow. The speed effects and poison share the scaled factor's
// single routine, so a later one replaces the curve still running.
void GameManager::ApplyBooster(BoosterType type) {
  switch (type) {
    case BoosterType::ExtraTime:
      SetLevelTime(levelTime_ + static_cast<float>(config_->boosterAdditionalTime));
      break;
    case BoosterType::ExtraMoney:
      ExtraMoney = SaturatingAdd(ExtraMoney, config_->boosterAdditionalMoney);
      break;
    case BoosterType::SpeedUp:
      AdjustScaledSpeedByCurve(&config_->speedUpOnBooster, nullptr);
      break;
    case BoosterType::SlowDown:
      AdjustScaledSpeedByCurve(&config_->slowdownOnBooster, nullptr);
      break;
    case BoosterType::Shield:
      SetHasShield(true);
      break;
    case BoosterType::Poison:
      SetHasShield(false);
      // Set before the slowdown starts, because that routine's completion callback is what clears
      // it again.
      SetIsPoisoned(true);
      AdjustScaledSpeedByCurve(&config_->slowdownOnPoison, [this] { SetIsPoisoned(false); });
      break;
    default:
      break;
  }
}

// Runs on each state change once Initialize has subscribed it, so it must be harmless when no
// booster is active. The null curves stop the routines without resetting the speeds; SetState does
// that on Start.
void GameManager::CancelBoosters() {
  AdjustUnscaledSpeedByCurve(nullptr, nullptr);
  AdjustScaledSpeedByCurve(nullptr, nullptr);
  SetHasShield(false);
  // A stopped slowdown never reaches its callback, so the poison has to be cleared here.
  SetIsPoisoned(false);
}

void GameManager::SetHasShield(bool value) {
  if (value != hasShield_) {
    if (value) {
      if (auto* effect = shieldEffect.Get()) effect->Play();
      // A shield that ended early leaves its delayed call pending. With a duration of 10 s, a
      // shield cancelled at 4 s and a new one at 6 s, the old call would end the new shield after
      // only 4 s.
      CancelInvoke(DisableShieldCall);
      Invoke(DisableShieldCall, config_->shieldDuration, [this] { DisableShield(); });
    } else if (auto* effect = shieldEffect.Get()) {
      effect->Stop();
    }
  }
  hasShield_ = value;
}

void GameManager::DisableShield() { SetHasShield(false); }

void GameManager::SetIsPoisoned(bool value) {
  if (value != isPoisoned_) {
    if (auto* effect = poisonEffect.Get()) {
      if (value) {
        effect->Play();
      } else {
        effect->Stop();
      }
    }
  }
  isPoisoned_ = value;
}

void GameManager::HitTrigger(TriggerType type) {
  if (state_ != GameState::Play) return;
  if (type == TriggerType::Glass || type == TriggerType::None) return;
  Invoke(DisableShieldCall, ShieldEndAfterHit, [this] { DisableShield(); });
}

void GameManager::AddLevelTime(int additionalTime) {
  // A negative amount takes time away, but not below zero: 5 s left and -8 gives 0.
  SetLevelTime(levelTime_ + static_cast<float>(additionalTime));
}

void GameManager::AdjustScaledSpeedByCurve(const engine::Curve* curve,
                                           std::function<void()> onComplete) {
  AdjustSpeedByCurve(SpeedFactor::Scaled, curve, std::move(onComplete));
}

void GameManager::AdjustUnscaledSpeedByCurve(const engine::Curve* curve,
                                             std::function<void()> onComplete) {
  AdjustSpeedByCurve(SpeedFactor::Unscaled, curve, std::move(onComplete));
}

void GameManager::AdjustSpeedByCurve(SpeedFactor factor, const engine::Curve* curve,
                                     std::function<void()> onComplete) {
  engine::RoutineHandle& running =
      factor == SpeedFactor::Scaled ? scaledSpeedRoutine_ : unscaledSpeedRoutine_;
  // Each factor has at most one routine, as two would overwrite each other's speed every frame.
  // The handle is then cleared, so a null curve leaves none behind.
  if (IsRoutineRunning(running)) StopRoutine(running);
  running = {};
  if (!curve) return;
  // The curve is copied into the routine, so the caller's pointer need not stay valid after this
  // call.
  running = StartRoutine(SpeedCurveRoutine(factor, *curve, std::move(onComplete)));
}

engine::Routine GameManager::SpeedCurveRoutine(SpeedFactor factor, engine::Curve curve,
                                               std::function<void()> onComplete) {
  float& speed =
      factor == SpeedFactor::Scaled ? config_->scaledGameSpeed : config_->unscaledGameSpeed;
  float progress = 0.f;
  const float length = curve.Length();
  // With a length of 1 s and frames of 0.25 s, the curve is read at 0, 0.25, 0.5 and 0.75. A curve
  // of zero length skips the loop and completes directly.
  while (progress < length) {
    speed = curve.Evaluate(progress);
    // Real time, so a stopped time scale does not stop the effect.
    progress += engine::Time::UnscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  // The factor ends at exactly 1 whatever the curve's last value was, and does so before the
  // callback runs.
  speed = 1.f;
  if (onComplete) onComplete();
}

}  // namespace lightfoot
