#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A horizontal bar from `minValue` (left) to `maxValue` (right). Setting the value clamps it to
// the range, moves the fill's right edge and the handle to the value's place and raises
// `onValueChanged` when it changed. When interactable, a press on the slider (on it or its
// children, as the EventSystem finds the top-most element) takes the value to the pointer's
// place along the slider's own rectangle, and it follows the pointer until the release. The fill
// and the handle are child elements found through handles, so template copies keep pointing at
// their own.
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
  void OnFrame() override;
  void OnDisable() override { dragging_ = false; }
  bool IsDragging() const { return dragging_; }
  void RemapHandles(const RemapTable& table) override;

 private:
  float Clamp(float value) const;
  void UpdateVisuals();

  void DragTo(glm::vec2 pointer);

  float value_ = 0.f;
  bool dragging_ = false;
};

}  // namespace engine
