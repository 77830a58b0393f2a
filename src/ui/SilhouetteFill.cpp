/*
 * Stretches its rectangle each frame from the bottom of the parent up to the source image's fill,
 * by anchors alone: a fill of 0.4 covers the lower 40 percent.
 */
#include "ui/SilhouetteFill.h"

#include "engine/Remap.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace lightfoot {

void SilhouetteFill::OnFrame() {
  const engine::Image* bar = source.Get();
  auto* rect = GetObject().GetComponent<engine::RectTransform>();
  if (!bar || !rect) return;
  rect->anchorMin = {0.f, 0.f};
  rect->anchorMax = {1.f, bar->GetObject().ActiveInHierarchy() ? bar->ClampedFill() : 0.f};
  rect->sizeDelta = {0.f, 0.f};
  rect->anchoredPosition = {0.f, 0.f};
}

void SilhouetteFill::RemapHandles(const engine::RemapTable& table) { table.Remap(source); }

}  // namespace lightfoot
