/*
 * Shows and hides the two guns and times their shots with a routine. OnCreate hides them and
 * subscribes to state changes, so a change to Start hides them again; Play shows them and starts
 * FiringSequence. Guns and effect are looked up through their handles at each use, so a missing
 * one is skipped.
 */
#include "objects/CameraDeathRenderer.h"

#include "engine/Fields.h"
#include "engine/Transform.h"
#include "engine/animation/ParticleEffect.h"

#include "core/GameManager.h"
#include "objects/Turret.h"

namespace lightfoot {

void CameraDeathRenderer::OnCreate() {
  ShowTurrets(false);
  // The callback keeps a handle, not this, so it can tell when the component is gone.
  engine::Handle<CameraDeathRenderer> self(this);
  stateSubscription_.Subscribe(GameManager::OnChangeGameState, [self](GameState state, GameState) {
    if (CameraDeathRenderer* renderer = self.Get(); renderer && state == GameState::Start)
      renderer->ShowTurrets(false);
  });
}

void CameraDeathRenderer::ShowTurrets(bool show) {
  for (const auto& handle : {leftTurret, rightTurret}) {
    Turret* turret = handle.Get();
    if (!turret) continue;
    // The parent is switched where there is one, so whatever else hangs under it follows the gun.
    engine::Transform* parent = turret->GetTransform().Parent();
    (parent ? parent->GetObject() : turret->GetObject()).SetActive(show);
  }
}

void CameraDeathRenderer::Play() {
  ShowTurrets(true);
  // Without this, a second Play would leave two sequences firing the same guns.
  if (sequence_) StopRoutine(sequence_);
  sequence_ = StartRoutine(FiringSequence(), "FiringSequence");
}

engine::Routine CameraDeathRenderer::FiringSequence() {
  co_await engine::WaitForSeconds{startDelay};
  // With the default delays the volleys start at 0.5 s and 0.75 s, and the hit effect plays at 1.0
  // s and 1.25 s.
  for (int volley = 0; volley < 2; ++volley) {
    if (Turret* left = leftTurret.Get()) left->Fire();
    if (Turret* right = rightTurret.Get()) right->Fire(RightGunLag);
    co_await engine::WaitForSeconds{switchGunDelay};
  }
  if (engine::ParticleEffect* hit = hitParticles.Get()) hit->Play();
  co_await engine::WaitForSeconds{0.25f};
  if (engine::ParticleEffect* hit = hitParticles.Get()) hit->Play();
}

void CameraDeathRenderer::DescribeFields(engine::FieldTable<CameraDeathRenderer>& table) {
  table.Add("leftTurret", &CameraDeathRenderer::leftTurret);
  table.Add("rightTurret", &CameraDeathRenderer::rightTurret);
  table.Add("hitParticles", &CameraDeathRenderer::hitParticles);
  table.Add("startDelay", &CameraDeathRenderer::startDelay);
  table.Add("switchGunDelay", &CameraDeathRenderer::switchGunDelay);
}

}  // namespace lightfoot
