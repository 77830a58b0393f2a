/*
 * Keeps a value within its range and lets the pointer drag it. A press that hits this slider
 * starts a drag; each frame of it turns the pointer's place along the width into a fraction, which
 * passes through SetNormalizedValue and SetValue to the visuals and the change event. The fill and
 * handle follow through their anchors.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Remap.h"
#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ReferenceFrame.h"

namespace engine {

// The change handlers and a drag in progress are not copied. A new setting has to be listed here
// to reach copies.
Slider::Slider(const Slider& other)
    : ComponentOf<Slider>(other),
      minValue(other.minValue),
      maxValue(other.maxValue),
      wholeNumbers(other.wholeNumbers),
      interactable(other.interactable),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      value_(other.value_) {}

float Slider::Clamp(float value) const {
  // The range may run backwards, but std::clamp needs its bounds in order. NaN would pass through
  // it, so that becomes the lower bound.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  value = std::clamp(std::isnan(value) ? lo : value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
  const float clamped = Clamp(value);
  const bool changed = clamped != value_;
  // Stored and shown before the event, so handlers see the new state.
  value_ = clamped;
  UpdateVisuals();
  if (changed) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamp(value);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.f;
  // Works for a backwards range too: value 4 from 10 to 0 gives -6 / -10 = 0.6.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.f, 1.f));
}

void Slider::UpdateVisuals() {
  const float at = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0.f;
    fill->anchorMax.x = at;
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin.x = at;
    handle->anchorMax.x = at;
  }
}

void Slider::OnFrame() {
  if (!interactable) {
    dragging_ = false;
    return;
  }
  const bool down = Input::GetPointerDown();
  const bool up = Input::GetPointerUp();
  if (!down && !dragging_) return;
  const glm::vec2 at = ReferenceFrame::Current().ToReference(Input::PointerPosition());
  if (down) {
    SceneObject* hit = EventSystem::HitAt(at);
    // Only the press is hit-tested; after that the drag goes on wherever the pointer moves.
    dragging_ = hit && hit->GetComponentInParent<Slider>() == this;
  }
  if (dragging_) DragTo(at);
  // Comes after DragTo so the release position still counts. The second test ends a drag whose
  // release was not seen here.
  if (up || !Input::GetPointer()) dragging_ = false;
}

void Slider::DragTo(glm::vec2 pointer) {
  const RectTransform* rect = GetObject().GetComponent<RectTransform>();
  if (!rect) return;
  const UiRect area = rect->WorldRect();
  if (area.Size().x <= 0.f) return;
  SetNormalizedValue((pointer.x - area.min.x) / area.Size().x);
}

void Slider::RemapHandles(const RemapTable& table) {
  table.Remap(fillRect);
  table.Remap(handleRect);
}

}  // namespace engine
