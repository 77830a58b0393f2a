/*
 * Puts a roadmap bar into a given state in one call; a widget whose handle is empty is simply left
 * out.
 */
#include "ui/RoadmapItem.h"

#include "engine/Remap.h"

namespace lightfoot {

void RoadmapItem::RemapHandles(const engine::RemapTable& table) {
  table.Remap(image);
  table.Remap(rectTransform);
  table.Remap(eventImage);
  table.Remap(flashing);
}

void RoadmapItem::Set(bool isGiftLevel, engine::Color color, float height,
                      const engine::PictureRef& eventIcon, bool flashingOn) {
  isGiftLevel_ = isGiftLevel;
  if (engine::Image* bar = image.Get()) bar->color = color;
  if (engine::RectTransform* rect = rectTransform.Get()) rect->sizeDelta.y = height;
  if (engine::Image* icon = eventImage.Get()) {
    icon->picture = eventIcon;
    icon->SetEnabled(!eventIcon.Empty());
  }
  // Both cases act, because an item that is set again may still be flashing from the last time.
  if (engine::Animation* animation = flashing.Get()) {
    if (flashingOn) {
      animation->Play();
    } else {
      animation->Stop();
    }
  }
}

}  // namespace lightfoot
