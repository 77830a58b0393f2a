/*
 * Marks on the floor where a swipe counts as well timed: a good band with rings and posts, and a
 * hatched bad band on either side of it. Build creates the objects and keeps handles to their
 * renderers, Shape replaces the meshes when the window changes, and Apply only recolours them.
 * OnFrame follows the contrast setting and places both band groups anew, so they stay flat on the
 * floor whatever their parents do.
 */
#include "look/TimingMarker.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

#include "look/MergedMesh.h"

namespace lightfoot {

namespace {

constexpr float HalfWidth = 2.1f;  // the corridor's floor is 4.4 wide
constexpr float GoodDepth = 1.f;
constexpr float BadDepth = 0.9f;
constexpr float Lift = 0.03f;    // above the floor and its pattern
constexpr float RingStep = 2.f;  // rings along a deep band

engine::MeshRenderer* AddMesh(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                              MergedMesh& merged) {
  engine::SceneObject* object = scene.CreateObject(name, &parent.GetTransform());
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::MeshKind::Custom;
  renderer->customMesh = merged.Take();
  renderer->material = {name, engine::MaterialKind::Unlit, engine::Color::White(),
                        engine::Color::Clear()};
  return renderer;
}

// Keeps a band object flat on the floor at `z` (or under its parent when there is none), at its
// own size.
void Level(engine::SceneObject* holder, std::optional<float> z) {
  if (!holder || holder->GetTransform().ChildCount() == 0) return;
  engine::Transform& parent = holder->GetTransform();
  // The bands must be the holder's first child, because they are looked up by index and not by
  // name.
  engine::Transform& bands = *parent.GetChild(0);
  glm::vec3 at = parent.Position();
  at.y = 0.f;
  if (z) at.z = *z;
  bands.SetPosition(at);
  bands.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  // Cancels the parent's scale so the bands keep their sizes in world units: a parent scaled by 2
  // gives 0.5 here. The lower limit keeps a flattened parent from causing a division by zero.
  const glm::vec3 scale = parent.LossyScale();
  bands.localScale = {1.f / std::max(scale.x, 1e-3f), 1.f / std::max(scale.y, 1e-3f),
                      1.f / std::max(scale.z, 1e-3f)};
}

}  // namespace

TimingMarker::Palette TimingMarker::PaletteFor(bool highContrast) {
  if (highContrast) {
    return {{0.1f, 0.85f, 1.f, 1.f},
            {1.f, 1.f, 1.f, 1.f},
            {1.f, 0.55f, 0.f, 1.f},
            {0.f, 0.f, 0.f, 1.f}};
  }
  return {{0.2f, 0.9f, 0.35f, 1.f},
          {0.04f, 0.3f, 0.1f, 1.f},
          {0.95f, 0.2f, 0.16f, 1.f},
          {0.35f, 0.04f, 0.04f, 1.f}};
}

TimingMarker* TimingMarker::Build(engine::Scene& scene, engine::SceneObject& zone,
                                  engine::SceneObject& green, engine::SceneObject& red) {
  TimingMarker* marker = zone.AddComponent<TimingMarker>();
  marker->green_ = &green;
  marker->red_ = &red;
  engine::SceneObject* goodBands = scene.CreateObject("Bands", &green.GetTransform());
  engine::SceneObject* badBands = scene.CreateObject("Bands", &red.GetTransform());
  // Only a placeholder: Shape gives all four renderers their real meshes below, so it has to run
  // after the handles are set.
  MergedMesh empty;
  marker->goodBand_ = AddMesh(scene, *goodBands, "GoodBand", empty);
  marker->goodSymbols_ = AddMesh(scene, *goodBands, "GoodRings", empty);
  marker->badBand_ = AddMesh(scene, *badBands, "BadBand", empty);
  marker->badSymbols_ = AddMesh(scene, *badBands, "BadHatch", empty);
  marker->Shape(GoodDepth);
  marker->Apply(false);
  // Hidden until the first obstacle places it.
  green.SetActive(false);
  red.SetActive(false);
  return marker;
}

// Rebuilds all four meshes around z = 0, the middle of the good band, so placing the band object
// places everything.
void TimingMarker::Shape(float goodDepth) {
  MergedMesh band, rings;
  band.Box({0.f, Lift, 0.f}, {2.f * HalfWidth, 0.02f, goodDepth});
  const glm::mat4 flat = glm::rotate(glm::mat4(1.f), glm::radians(90.f), {1.f, 0.f, 0.f});
  // Posts at the walls and a row of rings every RingStep along the band.
  const int rows = std::max(1, static_cast<int>(std::lround(goodDepth / RingStep)));
  for (int row = 0; row < rows; ++row) {
    const float z =
        (static_cast<float>(row) + 0.5f) * goodDepth / static_cast<float>(rows) - 0.5f * goodDepth;
    for (float side : {-1.f, 1.f}) band.Box({side * HalfWidth, 0.6f, z}, {0.1f, 1.2f, 0.1f});
    for (float x : {-1.6f, 0.f, 1.6f})
      rings.Add(engine::MeshKind::ExtrudedLetter, {x, Lift + 0.02f, z}, {0.75f, 0.75f, 0.1f}, flat,
                'O');
  }
  MergedMesh bad, hatch;
  const glm::mat4 slant = glm::rotate(glm::mat4(1.f), glm::radians(45.f), {0.f, 1.f, 0.f});
  for (float side : {-1.f, 1.f}) {
    // Half of both depths puts each bad band edge to edge with the good one: with a good depth of
    // 1 the centre is at 0.95 and the band covers 0.5 to 1.4.
    const float z = side * (goodDepth + BadDepth) * 0.5f;
    bad.Box({0.f, Lift, z}, {2.f * HalfWidth, 0.02f, BadDepth});
    // Seven stripes fit, from x = -1.75 to 1.55. Turned by 45 degrees, a stripe 1.08 long covers
    // about 0.85 in z, so it stays inside the 0.9 deep band.
    for (float x = -HalfWidth + 0.35f; x < HalfWidth - 0.2f; x += 0.55f)
      hatch.Add(engine::MeshKind::Box, {x, Lift + 0.015f, z}, {0.12f, 0.02f, BadDepth * 1.2f},
                slant);
  }
  if (auto* r = goodBand_.Get()) r->customMesh = band.Take();
  if (auto* r = goodSymbols_.Get()) r->customMesh = rings.Take();
  if (auto* r = badBand_.Get()) r->customMesh = bad.Take();
  if (auto* r = badSymbols_.Get()) r->customMesh = hatch.Take();
}

void TimingMarker::SetWindow(float far, float near) {
  // An unchanged window returns early, so repeated calls with the same values don't rebuild the
  // meshes.
  if (far == windowFar_ && near == windowNear_) return;
  windowFar_ = far;
  windowNear_ = near;
  // A window with far not beyond near counts as none: the band takes its default depth, and
  // OnFrame leaves it at its parent's z.
  Shape(far > near ? far - near : GoodDepth);
}

void TimingMarker::Apply(bool highContrast) {
  highContrast_ = highContrast;
  applied_ = true;
  const Palette palette = PaletteFor(highContrast);
  if (auto* r = goodBand_.Get()) r->material.color = palette.good;
  if (auto* r = goodSymbols_.Get()) r->material.color = palette.goodSymbol;
  if (auto* r = badBand_.Get()) r->material.color = palette.bad;
  if (auto* r = badSymbols_.Get()) r->material.color = palette.badSymbol;
}

void TimingMarker::OnFrame() {
  const bool highContrast = engine::CurrentSettings().GetInt(HighContrastKey, 0) != 0;
  // Colours are written again only when the setting differs from what was last applied.
  if (!applied_ || highContrast != highContrast_) Apply(highContrast);
  // With a window, the bands lie where the obstacle they are parented to is that far away.
  std::optional<float> z;
  const engine::Transform* obstacle = GetObject().GetTransform().Parent();
  if (windowFar_ > windowNear_ && obstacle) {
    // The band is centred on the middle of the window, before the obstacle on the -z side. With
    // far 8, near 3 and the obstacle at z = 20, the centre is 14.5 and the good band runs from 12
    // to 17, which is 8 to 3 away from the obstacle.
    z = obstacle->Position().z - 0.5f * (windowFar_ + windowNear_);
  }
  Level(green_.Get(), z);
  Level(red_.Get(), z);
}

}  // namespace lightfoot
