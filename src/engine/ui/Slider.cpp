#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Remap.h"

namespace engine {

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
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  value = std::clamp(std::isnan(value) ? lo : value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
  const float clamped = Clamp(value);
  const bool changed = clamped != value_;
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

void Slider::RemapHandles(const RemapTable& table) {
  table.Remap(fillRect);
  table.Remap(handleRect);
}

}  // namespace engine
