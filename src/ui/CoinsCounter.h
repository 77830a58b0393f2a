#pragma once

#include <tuple>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

namespace lightfoot {

// A money label that counts up or down to a new value. One count at a time: a new count replaces
// the running one. Intermediate values are raised to the next whole number in both directions,
// and the final value shows at the latest one frame after the duration has passed (game time).
class CoinsCounter final : public engine::ComponentOf<CoinsCounter> {
 public:
  engine::Handle<engine::Text> counterText;
  bool count = false;    // counting
  float lerpTime = 0.f;  // seconds counted so far
  int countFrom = 0;
  int countTo = 0;
  float countDuration = 1.f;  // seconds

  // Shows `value` at once.
  void SetCounter(int value);
  // Counts from the number shown (0 when the text is not a number) to `to` in 1 s.
  void UpdateCounter(int to);
  void UpdateCounter(int from, int to);
  void CountTo(int from, int to, float duration);

  void OnEndOfFrame() override;
  auto HandleFields() { return std::tie(counterText); }

 private:
  void Show(int value);
};

}  // namespace lightfoot
