/*
 * Writes one roadmap bar's whole look in a single call, skipping any widget whose handle is empty.
 */
#include "ui/RoadmapItem.h"

namespace lightfoot {

void RoadmapItem::Set(bool isGiftLevel, engine::Color color, float height,
                      const engine::PictureRef& eventIcon, bool flashingOn) {
  isGiftLevel_ = isGiftLevel;
  if (engine::Image* bar = image.Get()) bar->color = color;
  if (engine::RectTransform* rect = rectTransform.Get()) rect->sizeDelta.y = height;
  if (engine::Image* icon = eventImage.Get()) {
    icon->picture = eventIcon;
    // Switched both ways, so a bar set again without an event does not keep showing its earlier
    // icon.
    icon->SetEnabled(!eventIcon.Empty());
  }
  if (engine::Animation* animation = flashing.Get()) {
    if (flashingOn) {
      animation->Play();
    } else {
      animation->Stop();
    }
  }
}

}  // namespace lightfoot
