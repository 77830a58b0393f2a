#include "engine/ui/RectTransform.h"

#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/ReferenceFrame.h"

namespace engine {

UiRect RectTransform::LocalRect(const UiRect& parent) const {
  const glm::vec2 parentSize = parent.Size();
  const glm::vec2 anchorLo = parent.min + parentSize * anchorMin;
  const glm::vec2 anchorHi = parent.min + parentSize * anchorMax;
  const glm::vec2 size = (anchorHi - anchorLo) + sizeDelta;
  // The pivot's place: the anchored area's point at the pivot fraction, moved by the offset.
  const glm::vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
  UiRect rect;
  rect.min = pivotAt - size * pivot;
  rect.max = rect.min + size;
  return rect;
}

RectTransform* RectTransform::ParentRect() const {
  for (Transform* parent = GetTransform().Parent(); parent; parent = parent->Parent()) {
    if (auto* rect = parent->GetObject().GetComponent<RectTransform>()) return rect;
  }
  return nullptr;
}

RectTransform::Placement RectTransform::Place() const {
  Placement placement;
  const ReferenceFrame frame = ReferenceFrame::Current();
  placement.rect = {{0.f, 0.f}, frame.size};
  // A canvas covers the whole canvas area of the window, or the part of it that is safe to touch.
  if (const Canvas* canvas = GetObject().GetComponent<Canvas>()) {
    if (canvas->keepInSafeArea) {
      const Insets safe = ReferenceFrame::CurrentSafeInsets();
      placement.rect = {{safe.left, safe.bottom}, frame.size - glm::vec2{safe.right, safe.top}};
    }
    return placement;
  }
  if (const RectTransform* parent = ParentRect()) placement = parent->Place();
  const UiRect local = LocalRect(placement.rect);
  const glm::vec3 scale3 = GetTransform().localScale;
  const glm::vec2 scale{scale3.x, scale3.y};
  const glm::vec2 pivotAt = local.min + local.Size() * pivot;
  // A point q of this element lands at pivot + (q - pivot) * scale in the parent's space.
  placement.origin += placement.scale * (pivotAt - pivotAt * scale);
  placement.scale *= scale;
  placement.rect = local;
  return placement;
}

UiRect RectTransform::WorldRect() const {
  const Placement placement = Place();
  UiRect rect = placement.ToWorld(placement.rect);
  if (rect.min.x > rect.max.x) std::swap(rect.min.x, rect.max.x);
  if (rect.min.y > rect.max.y) std::swap(rect.min.y, rect.max.y);
  return rect;
}

}  // namespace engine
