/*
 * Keeps flat meshes lying on the floor under things that move above it. At start each component
 * builds its marks with AddFlat and keeps handles to them. At the end of each frame it reads where
 * the target or beam is, turns its height over `floorY` into a closeness from 0 to 1 with Fade,
 * and lets that drive the mark's alpha and size before PlaceFlat lays it down. Marks with a
 * closeness of 0.02 or less are disabled rather than drawn.
 */
#include "look/FloorShadows.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"

#include "look/LookEffects.h"

namespace lightfoot {

namespace {

// Just above the floor's pattern tiles, so it lies over them and under everything else.
constexpr float ShadowLift = 0.03f;

// Linear: 1 at the floor or below it, 0 from `fadeHeight` up. With a fade height of 4.5, a height
// of 1.5 gives 0.67. The lower bound on the divisor keeps a zero fade height from dividing by
// zero.
float Fade(float height, float fadeHeight) {
  return std::clamp(1.f - height / std::max(fadeHeight, 0.01f), 0.f, 1.f);
}

// Puts `object` at a world pose with a world size, under a parent of any pose: the parents
// these marks hang under are scaled alike on every axis.
void PlaceFlat(engine::Transform& object, glm::vec3 position, float yaw, glm::vec2 size) {
  object.SetPosition(position);
  object.SetRotation(glm::angleAxis(yaw, glm::vec3{0.f, 1.f, 0.f}));
  const engine::Transform* parent = object.Parent();
  // The parent's scale is divided out so `size` holds in world units: 0.84 under a parent scaled
  // by 2 becomes a local 0.42. Only x is read, hence the need for even scaling.
  const float scale = parent ? std::max(parent->LossyScale().x, 1e-4f) : 1.f;
  object.localScale = {size.x / scale, 1.f, size.y / scale};
}

engine::MeshRenderer* AddFlat(engine::SceneObject& owner, const char* name,
                              std::shared_ptr<const engine::MeshData> mesh,
                              engine::MaterialKind kind, engine::Color color) {
  engine::SceneObject* object = owner.GetScene()->CreateObject(name, &owner.GetTransform());
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::MeshKind::Custom;
  renderer->customMesh = std::move(mesh);
  renderer->material = {name, kind, color, engine::Color::Clear()};
  return renderer;
}

}  // namespace

std::shared_ptr<const engine::MeshData> FloorDisc() {
  // Built on the first call and shared by all later ones. The rim has radius 0.5, so an object's
  // scale is directly the disc's diameter.
  static const std::shared_ptr<const engine::MeshData> disc = [] {
    engine::MeshData mesh;
    constexpr int Segments = 14;
    mesh.positions.emplace_back(0.f, 0.f, 0.f);
    mesh.normals.emplace_back(0.f, 1.f, 0.f);
    for (int i = 0; i < Segments; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / Segments;
      mesh.positions.emplace_back(0.5f * std::cos(angle), 0.f, 0.5f * std::sin(angle));
      mesh.normals.emplace_back(0.f, 1.f, 0.f);
    }
    // The modulo closes the fan: the last triangle joins rim vertex 14 back to 1. Taking the next
    // rim vertex before the current one winds the triangles counter-clockwise seen from above.
    for (std::uint32_t i = 0; i < Segments; ++i)
      mesh.indices.insert(mesh.indices.end(), {0u, 1u + (i + 1) % Segments, 1u + i});
    return std::make_shared<engine::MeshData>(std::move(mesh));
  }();
  return disc;
}

void BlobShadow::OnStart() {
  engine::Transform* target = targetPath.empty() ? nullptr : GetTransform().Find(targetPath);
  // A live `follow` wins over `targetPath`; with neither, the object's own transform is the
  // target.
  if (engine::Transform* followed = follow.Get()) target = followed;
  target_ = target ? target : &GetTransform();
  // A disc already present under this name is reused, so a copied object doesn't grow a second
  // one.
  if (engine::Transform* existing = GetTransform().Find(ObjectName)) {
    disc_ = existing->GetObject().GetComponent<engine::MeshRenderer>();
  } else {
    disc_ = AddFlat(GetObject(), ObjectName, FloorDisc(), engine::MaterialKind::Transparent,
                    {0.f, 0.f, 0.f, alpha});
  }
}

void BlobShadow::OnEndOfFrame() {
  const engine::Transform* target = target_.Get();
  engine::MeshRenderer* disc = disc_.Get();
  if (!disc) return;
  // A picked-up key or booster takes its shadow with it.
  if (!target || !target->GetObject().ActiveInHierarchy()) {
    if (disc->IsEnabled()) disc->SetEnabled(false);
    return;
  }
  const glm::vec3 at = target->Position();
  const float closeness = Fade(at.y - floorY, fadeHeight);
  disc->material.color.a = alpha * closeness;
  // A fully faded shadow (high up, or below the floor in a slide's dip it is full) costs nothing.
  const bool show = closeness > 0.02f;
  if (disc->IsEnabled() != show) disc->SetEnabled(show);
  if (!show) return;
  // The disc shrinks to a little over half its width while alpha falls all the way. With the
  // defaults, a target 2.25 up has closeness 0.5, alpha 0.25 and diameter 0.84 * 0.775 = 0.65.
  const float diameter = 2.f * radius * (0.55f + 0.45f * closeness);
  PlaceFlat(disc->GetTransform(), {at.x, floorY + ShadowLift, at.z}, 0.f, {diameter, diameter});
}

void BeamFloorGlow::OnStart() {
  glows_.clear();
  for (LaserGlow* beam : GetObject().GetComponentsInChildren<LaserGlow>(true)) {
    auto* renderer = beam->GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) continue;
    engine::MeshRenderer* glow = AddFlat(GetObject(), ObjectName, nullptr,
                                         engine::MaterialKind::Additive, {1.f, 0.23f, 0.3f, 0.f});
    // Replaces the Custom kind that AddFlat sets, since no mesh was passed to it.
    glow->mesh = engine::MeshKind::Plane;
    glow->SetEnabled(false);
    glows_.emplace_back(renderer, glow);
  }
}

void BeamFloorGlow::OnEndOfFrame() {
  for (auto& [beamHandle, glowHandle] : glows_) {
    engine::MeshRenderer* glow = glowHandle.Get();
    if (!glow) continue;
    const engine::MeshRenderer* beam = beamHandle.Get();
    const bool live = beam && beam->IsLive();
    if (!live) {
      if (glow->IsEnabled()) glow->SetEnabled(false);
      continue;
    }
    // The beam is a unit box along its own x: its two ends in the world.
    const glm::mat4 model = beam->GetTransform().LocalToWorldMatrix();
    const glm::vec3 a{model * glm::vec4{-0.5f, 0.f, 0.f, 1.f}};
    const glm::vec3 b{model * glm::vec4{0.5f, 0.f, 0.f, 1.f}};
    const glm::vec3 middle = (a + b) * 0.5f;
    // The lower end decides, so a slanted beam glows as strongly as its nearest point to the floor
    // allows.
    const float closeness = Fade(std::min(a.y, b.y) - floorY, fadeHeight);
    const bool show = closeness > 0.02f;
    if (glow->IsEnabled() != show) glow->SetEnabled(show);
    if (!show) continue;
    const engine::Color color = beam->FinalColor();
    glow->material.color = {color.r, color.g, color.b, alpha * closeness};
    const glm::vec2 along{b.x - a.x, b.z - a.z};
    const float length = glm::length(along);
    // A turn about y takes the x axis to (cos, 0, -sin), so z is negated: a beam along +z gets a
    // yaw of -90 degrees. An upright beam has no direction on the floor and keeps yaw 0.
    const float yaw = length > 1e-3f ? std::atan2(-along.y, along.x) : 0.f;
    // The extra 0.005 keeps the glow from sharing a plane with a shadow disc at the same floor
    // height. Half a width of added length spills past the beam's ends and leaves an upright beam
    // a short patch.
    PlaceFlat(glow->GetTransform(), {middle.x, floorY + ShadowLift + 0.005f, middle.z}, yaw,
              {length + width * 0.5f, width * (0.6f + 0.4f * closeness)});
  }
}

}  // namespace lightfoot
