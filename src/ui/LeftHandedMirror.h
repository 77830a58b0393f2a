#pragma once

#include "engine/Component.h"
#include "engine/Subscription.h"
#include "engine/ui/RectTransform.h"

namespace lightfoot {

// Puts a HUD element on the other side for left-handed players: with the stored setting
// "left_handed" on, the element's anchors, pivot and horizontal offset are mirrored about the
// screen's middle. It looks again whenever it is enabled and whenever a setting changes.
class LeftHandedMirror final : public engine::ComponentOf<LeftHandedMirror> {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Apply();
  bool IsMirrored() const { return mirrored_; }

 private:
  bool captured_ = false;  // the right-handed placement below was taken
  bool mirrored_ = false;
  glm::vec2 anchorMin_{0.f};
  glm::vec2 anchorMax_{0.f};
  glm::vec2 pivot_{0.f};
  glm::vec2 position_{0.f};
  engine::Subscription subscription_;
};

}  // namespace lightfoot
