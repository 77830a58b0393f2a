/*
 * Runs a money label from one number to another. The UpdateCounter overloads settle where the
 * count starts and pass it to CountTo, which only sets the state; OnEndOfFrame then writes the
 * label until the count is over.
 */
#include "ui/CoinsCounter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/Time.h"

namespace lightfoot {

void CoinsCounter::Show(int value) {
  if (engine::Text* label = counterText.Get()) label->text = std::to_string(value);
}

void CoinsCounter::SetCounter(int value) {
  count = false;
  Show(value);
}

void CoinsCounter::UpdateCounter(int to) {
  int shown = 0;
  if (const engine::Text* label = counterText.Get()) {
    const std::string& text = label->text;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
    // The whole text has to be a number: "12a" counts from 0, not from 12.
    if (error != std::errc{} || end != text.data() + text.size()) shown = 0;
  }
  if (shown == to) {
    // Going through SetCounter also stops a running count, which would otherwise carry the label
    // on to its old goal.
    SetCounter(to);
    return;
  }
  CountTo(shown, to, 1.f);
}

void CoinsCounter::UpdateCounter(int from, int to) {
  if (from == to) {
    SetCounter(to);
    return;
  }
  CountTo(from, to, 1.f);
}

void CoinsCounter::CountTo(int from, int to, float duration) {
  lerpTime = 0.f;
  countFrom = from;
  countTo = to;
  countDuration = duration;
  count = true;
}

void CoinsCounter::OnEndOfFrame() {
  if (!count) return;
  if (lerpTime < countDuration) {
    lerpTime += engine::Time::DeltaTime();
    const float t = countDuration > 0.f ? std::clamp(lerpTime / countDuration, 0.f, 1.f) : 1.f;
    const float value = static_cast<float>(countFrom) + static_cast<float>(countTo - countFrom) * t;
    // A quarter of the way from 10 to 20 is 12.5 and shows 13; from 20 to 10 it is 17.5 and shows
    // 18.
    Show(static_cast<int>(std::ceil(value)));
  } else {
    Show(countTo);
    count = false;
  }
}

}  // namespace lightfoot
