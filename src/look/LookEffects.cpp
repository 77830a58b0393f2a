/*
 * Three components animate only what is seen. On each frame they advance their own phase by the
 * frame time and write a fresh colour, alpha or light intensity, so no result builds up from one
 * frame to the next. Without the renderer, light or parent they need, they return before the phase
 * moves.
 */
#include "look/LookEffects.h"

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
  const float shimmer = 0.85f + 0.15f * std::sin(phase_ * 23.f);
  for (engine::Transform* child : GetTransform().Children()) {
    auto* renderer = child->GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) continue;
    // Children are picked by object name. With the default glowAlpha of 0.32, shimmer swings the
    // alpha between 0.224 and 0.32.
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
  // The phase is in radians, so changing hertz at run time alters the speed without a jump.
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
  // Flicker stays within 0.6 to 1, so intensity is its peak.
  const float flicker = 0.8f + 0.12f * std::sin(phase_ * 31.f) + 0.08f * std::sin(phase_ * 13.f);
  light->intensity = burning ? intensity * flicker : 0.f;
}

}  // namespace lightfoot
