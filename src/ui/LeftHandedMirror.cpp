/*
 * Each Apply starts again from the placement captured the first time, so repeated calls don't flip
 * the element back and forth. Later changes to the four captured values by other code are
 * overwritten.
 */
#include "ui/LeftHandedMirror.h"

#include "engine/SceneObject.h"

#include "ui/SettingsScreen.h"

namespace lightfoot {

void LeftHandedMirror::OnEnable() {
  Apply();
  subscription_.Subscribe(SettingsScreen::OnChanged, [this] { Apply(); });
}

void LeftHandedMirror::OnDisable() { subscription_.Unsubscribe(); }

void LeftHandedMirror::Apply() {
  engine::RectTransform* rect = GetObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  if (!captured_) {
    anchorMin_ = rect->anchorMin;
    anchorMax_ = rect->anchorMax;
    pivot_ = rect->pivot;
    position_ = rect->anchoredPosition;
    captured_ = true;
  }
  mirrored_ = SettingsScreen::IsLeftHanded();
  rect->anchorMin = anchorMin_;
  rect->anchorMax = anchorMax_;
  rect->pivot = pivot_;
  rect->anchoredPosition = position_;
  if (mirrored_) {
    // Min and max swap roles to stay in order: anchors 0.7 to 1 become 0 to 0.3.
    rect->anchorMin.x = 1.f - anchorMax_.x;
    rect->anchorMax.x = 1.f - anchorMin_.x;
    rect->pivot.x = 1.f - pivot_.x;
    rect->anchoredPosition.x = -position_.x;
  }
}

}  // namespace lightfoot
