/*
 * Completes components as they are added to entities and keeps the providers' own handles valid
 * when objects are copied. OnConverted fills gaps in the added component, while RemapHandles works
 * on the handles in the provider's `value`.
 */
#include "objects/Providers.h"

#include "engine/SceneObject.h"

#include "objects/ObstacleController.h"

namespace lightfoot {

namespace {
// Replaces a handle only when it resolves to nothing, so a transform set in the content wins.
void DefaultToOwn(engine::Handle<engine::Transform>& handle, engine::Component& provider) {
  if (!handle.Get()) handle = &provider.GetObject().GetTransform();
}
}  // namespace

// If the object has no ObstacleController either, laserColor stays empty.
void ObstacleProvider::OnConverted(Obstacle& added) {
  DefaultToOwn(added.transform, *this);
  // The obstacle's own controller, when the content leaves the reference empty.
  if (!added.laserColor.Get()) added.laserColor = GetObject().GetComponent<ObstacleController>();
}
// Each handle is remapped by name, here and in the providers below, so a handle added to one of
// these components needs its own line.
void ObstacleProvider::RemapHandles(const engine::RemapTable& table) {
  table.Remap(value.transform);
  table.Remap(value.clue);
  table.Remap(value.key);
  table.Remap(value.laserColor);
}

void PlayerProvider::OnConverted(Player& added) { DefaultToOwn(added.transform, *this); }
void PlayerProvider::RemapHandles(const engine::RemapTable& table) {
  table.Remap(value.transform);
  table.Remap(value.bodyTransform);
  table.Remap(value.anchors);
  table.Remap(value.poisonDeathEffect);
  table.Remap(value.cameraDeathRenderer);
  table.Remap(value.animator);
  table.Remap(value.sharedAnimator);
  table.Remap(value.rayfireBomb);
}

void LevelScrollProvider::OnConverted(LevelScroll& added) { DefaultToOwn(added.transform, *this); }
void LevelScrollProvider::RemapHandles(const engine::RemapTable& table) {
  table.Remap(value.transform);
}

void TimingZoneProvider::OnConverted(TimingZone& added) { DefaultToOwn(added.transform, *this); }
void TimingZoneProvider::RemapHandles(const engine::RemapTable& table) {
  table.Remap(value.animator);
  table.Remap(value.transform);
  table.Remap(value.green);
  table.Remap(value.red);
}

}  // namespace lightfoot
