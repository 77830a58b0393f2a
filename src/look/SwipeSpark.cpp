/*
 * Draws a short ring and spark effect on the floor, and measures the distance between two segments
 * apart from it. Build makes a root with a hidden ring and a particle burst as children; Play
 * moves the root and refills the countdown left_, and OnFrame runs it down, taking the ring's size
 * and opacity from it until the ring is hidden again. Calling Play during a running effect starts
 * the countdown over.
 */
#include "look/SwipeSpark.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"

namespace lightfoot {

namespace {

// A flat ring on the floor plane, 1 across on its outside.
std::shared_ptr<const engine::MeshData> RingMesh() {
  // Built on the first call and shared by all later rings, so it stays const; each ring gets its
  // size from its object's scale.
  static const std::shared_ptr<const engine::MeshData> ring = [] {
    engine::MeshData mesh;
    constexpr int Segments = 20;
    constexpr float Outer = 0.5f, Inner = 0.4f;
    for (int i = 0; i < Segments; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / Segments;
      for (float r : {Outer, Inner}) {
        mesh.positions.emplace_back(r * std::cos(angle), 0.f, r * std::sin(angle));
        mesh.normals.emplace_back(0.f, 1.f, 0.f);
      }
    }
    // Vertices alternate outer, inner, so segment i starts at index 2 * i. The modulo closes the
    // ring: for i = 19, a is 38 and b is 0.
    for (std::uint32_t i = 0; i < Segments; ++i) {
      const std::uint32_t a = 2 * i, b = 2 * ((i + 1) % Segments);
      mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
    return std::make_shared<engine::MeshData>(std::move(mesh));
  }();
  return ring;
}

}  // namespace

SwipeSpark* SwipeSpark::Build(engine::Scene& scene) {
  engine::SceneObject* root = scene.CreateObject("SwipeSpark");
  auto* spark = root->AddComponent<SwipeSpark>();
  engine::SceneObject* ring = scene.CreateObject("Ring", &root->GetTransform());
  auto* renderer = ring->AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::MeshKind::Custom;
  renderer->customMesh = RingMesh();
  renderer->material = {"SwipeRing", engine::MaterialKind::Additive, {1.f, 0.82f, 0.3f, 0.f}, {}};
  renderer->SetEnabled(false);
  spark->ring_ = renderer;
  engine::SceneObject* sparks = scene.CreateObject("Sparks", &root->GetTransform());
  auto* effect = sparks->AddComponent<engine::ParticleEffect>();
  effect->burst = 18;
  effect->rate = 0.f;
  effect->duration = 0.1f;
  effect->maxParticles = 18;
  effect->lifetime = 0.4f;
  effect->startSpeed = 3.2f;
  effect->speedSpread = 1.f;
  effect->gravity = {0.f, -5.f, 0.f};
  effect->startSize = 0.08f;
  effect->color = {1.f, 0.9f, 0.45f, 1.f};
  effect->material = {"Sparks", engine::MaterialKind::Additive, effect->color, {}};
  spark->sparks_ = effect;
  return spark;
}

void SwipeSpark::Play(glm::vec3 feet, bool reducedMotion) {
  GetTransform().SetPosition({feet.x, feet.y + 0.04f, feet.z});
  left_ = Seconds;
  // Kept for the whole run, since RingDiameter reads it on later frames.
  grows_ = !reducedMotion;
  if (engine::MeshRenderer* ring = ring_.Get()) ring->SetEnabled(true);
  if (engine::ParticleEffect* sparks = sparks_.Get(); sparks && !reducedMotion) {
    sparks->GetTransform().localPosition = {0.f, 1.f, 0.f};
    sparks->Play();
  }
}

float SwipeSpark::RingDiameter() const {
  // t runs from 0 to 1 as left_ runs out, and the easing makes the ring widen fast and then slow
  // down. Halfway, t = 0.5 gives eased = 0.75 and a diameter of 0.5 + 1.9 * 0.75 = 1.925; without
  // growth it stays at 1.45.
  const float t = 1.f - std::clamp(left_ / Seconds, 0.f, 1.f);
  const float eased = 1.f - (1.f - t) * (1.f - t);
  return grows_ ? StartDiameter + (EndDiameter - StartDiameter) * eased
                : (StartDiameter + EndDiameter) * 0.5f;
}

void SwipeSpark::OnFrame() {
  engine::MeshRenderer* ring = ring_.Get();
  if (!ring || left_ <= 0.f) return;
  // Real time: a slow-motion moment must not hold the reward on screen.
  left_ = std::max(0.f, left_ - engine::Time::UnscaledDeltaTime());
  // The mesh is 1 across, so the diameter serves directly as the scale in x and z.
  const float diameter = RingDiameter();
  ring->GetTransform().localScale = {diameter, 1.f, diameter};
  ring->material.color.a = 0.85f * left_ / Seconds;
  if (left_ <= 0.f) ring->SetEnabled(false);
}

float SegmentDistance(glm::vec3 a0, glm::vec3 a1, glm::vec3 b0, glm::vec3 b1) {
  // The closest points of two segments (after Ericson, Real-Time Collision Detection 5.1.9).
  const glm::vec3 d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.f, t = 0.f;
  if (a <= 1e-8f && e <= 1e-8f) return glm::length(r);
  if (a <= 1e-8f) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= 1e-8f) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = glm::dot(d1, d2), denominator = a * e - b * b;
      // s runs along the first segment and t along the second. Parallel segments have a
      // denominator near zero, so s starts at 0 and t is found from there.
      s = denominator > 1e-8f ? std::clamp((b * f - c * e) / denominator, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      // When t falls outside its segment it is pinned to that end, and s must be found again for
      // the end point, or the pair would not be the closest.
      if (t < 0.f) {
        t = 0.f;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1.f) {
        t = 1.f;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  return glm::length((a0 + d1 * s) - (b0 + d2 * t));
}

}  // namespace lightfoot
