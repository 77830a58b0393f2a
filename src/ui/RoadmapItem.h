#pragma once

#include <tuple>

#include "engine/AssetRef.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace lightfoot {

// One bar of the start screen's roadmap: a coloured bar whose height says whether an event lies
// on its level, the event's icon, and a flashing animation on the level about to be played.
class RoadmapItem final : public engine::ComponentOf<RoadmapItem> {
 public:
  engine::Handle<engine::Image> image;
  engine::Handle<engine::RectTransform> rectTransform;
  engine::Handle<engine::Image> eventImage;
  engine::Handle<engine::Animation> flashing;

  bool IsGiftLevel() const { return isGiftLevel_; }

  // Colours the bar, sets its height (keeping its width), shows `eventIcon` (hidden when empty)
  // and plays or stops the flashing.
  void Set(bool isGiftLevel, engine::Color color, float height, const engine::PictureRef& eventIcon,
           bool flashingOn);

  auto HandleFields() { return std::tie(image, rectTransform, eventImage, flashing); }

 private:
  bool isGiftLevel_ = false;
};

}  // namespace lightfoot
