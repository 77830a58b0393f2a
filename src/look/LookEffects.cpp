/*
 * Small per-frame effects that drive colours, alpha and light intensity from the current state of
 * other objects. Each looks up or holds the renderers, lights or transforms it needs and skips its
 * work when an essential one is absent. The oscillating ones advance a private `phase_` by the
 * frame's delta time, so their speed doesn't depend on the frame rate.
 */
#include "look/LookEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace lightfoot {

void LaserGlow::OnFrame() {
  const auto* beam = GetObject().GetComponent<engine::MeshRenderer>();
  if (!beam) return;
  phase_ += engine::Time::DeltaTime();
  const engine::Color color = beam->FinalColor();
  // Swings between 0.7 and 1, so the default glow alpha runs from about 0.22 to 0.32. The lenses
  // take the colour without the shimmer.
  const float shimmer = 0.85f + 0.15f * std::sin(phase_ * 23.f);
  for (engine::Transform* child : GetTransform().Children()) {
    auto* renderer = child->GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) continue;
    if (child->GetObject().name == "Glow") {
      renderer->material.color = {color.r, color.g, color.b, glowAlpha * shimmer};
    } else if (child->GetObject().name == "Lens") {
      renderer->material.color = {color.r, color.g, color.b, 1.f};
    }
  }
}

void Pulse::OnFrame() {
  auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  // The phase accumulates in radians, so changing `hertz` while running alters the speed without a
  // jump in alpha.
  phase_ += engine::Time::DeltaTime() * hertz * 6.2831853f;
  renderer->material.color.a = low + (high - low) * (0.5f + 0.5f * std::sin(phase_));
}

void FlameLight::OnFrame() {
  auto* light = GetObject().GetComponent<engine::Light>();
  const engine::Transform* parent = GetTransform().Parent();
  if (!light || !parent) return;
  bool burning = false;
  for (engine::ParticleEffect* effect :
       parent->GetObject().GetComponentsInChildren<engine::ParticleEffect>())
    burning = burning || (effect->IsLive() && effect->IsEmitting());
  phase_ += engine::Time::DeltaTime();
  // Two sines of different speeds keep the flicker from looking regular; together they stay
  // between 0.6 and 1.
  const float flicker = 0.8f + 0.12f * std::sin(phase_ * 31.f) + 0.08f * std::sin(phase_ * 13.f);
  light->intensity = burning ? intensity * flicker : 0.f;
}

void DoorLight::OnStart() {
  const engine::Transform* elevator = GetTransform().Parent();
  door_ = elevator ? elevator->Find("Doors/DoorLeft") : nullptr;
  if (engine::Transform* lamp = GetTransform().Find("Lamp"))
    lamp_ = lamp->GetObject().GetComponent<engine::MeshRenderer>();
  if (engine::Transform* cabin = GetTransform().Find("CabinLight"))
    light_ = cabin->GetObject().GetComponent<engine::Light>();
}

void DoorLight::OnFrame() {
  const engine::Transform* door = door_.Get();
  if (!door) return;
  // The distance is absolute, so the door may slide either way. With the defaults, x = -0.25 gives
  // 0.25: a cabin light of 0.45 and a lamp a quarter of the way from amber to green.
  open_ = std::clamp(std::abs(door->localPosition.x - closedX) / std::max(openDistance, 0.01f), 0.f,
                     1.f);
  if (engine::MeshRenderer* lamp = lamp_.Get()) {
    const engine::Color shut{1.f, 0.6f, 0.2f, 1.f}, open{0.3f, 1.f, 0.55f, 1.f};
    lamp->material.color = {shut.r + (open.r - shut.r) * open_, shut.g + (open.g - shut.g) * open_,
                            shut.b + (open.b - shut.b) * open_, 1.f};
  }
  if (engine::Light* light = light_.Get()) light->intensity = intensity * open_;
}

}  // namespace lightfoot
