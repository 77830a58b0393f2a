#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A horizontal bar from `minValue` (left) to `maxValue` (right). Setting the value clamps it to
// the range, moves the fill's right edge and the handle to the value's place and raises
// `onValueChanged` when it changed. The fill and the handle are child elements found through
// handles, so template copies keep pointing at their own.
class Slider final : public ComponentOf<Slider> {
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  bool interactable = true;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Event<float> onValueChanged;

  Slider() = default;
  Slider(const Slider& other);

  float Value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at minValue, 1 at maxValue.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  void OnStart() override { UpdateVisuals(); }
  void RemapHandles(const RemapTable& table) override;

 private:
  float Clamp(float value) const;
  void UpdateVisuals();

  float value_ = 0.f;
};

}  // namespace engine
