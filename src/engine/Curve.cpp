/*
 * Keeps keys sorted by time and interpolates between neighbours with cubic Hermite segments. The
 * constructor and AddKey maintain the order that the binary search in Evaluate and the last-key
 * lookup in Length depend on.
 */
#include "engine/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stability matters for keys of equal time: they form a jump, and their order decides which
  // value comes first.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  const float duration = endTime - startTime;
  // From (0, 1) to (2, 5) the slope is 2; equal times give 0 instead of a division by zero.
  const float slope = duration != 0.f ? (endValue - startValue) / duration : 0.f;
  return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::Constant(float value, float length) {
  return Curve({{0.f, value, 0.f, 0.f}, {length, value, 0.f, 0.f}});
}

void Curve::AddKey(const Key& key) {
  auto position = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                   [](float time, const Key& k) { return time < k.time; });
  keys_.insert(position, key);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  // NaN compares false everywhere; answering with the first value keeps the search below sound.
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;

  // The first key later than `time`; the one before it starts the segment, so the segment's
  // duration is never 0 here.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
  // The two early returns above guarantee that next is neither the first key nor the end.
  const Key& k1 = *next;
  const Key& k0 = *(next - 1);
  const float duration = k1.time - k0.time;
  const float s = (time - k0.time) / duration;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
  const float h10 = s3 - 2.f * s2 + s;
  const float h01 = -2.f * s3 + 3.f * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit of time but s spans the whole segment, hence the factor duration. With
  // flat tangents, 0 to 10 at s = 0.25 gives 1.5625.
  return h00 * k0.value + h10 * duration * k0.outTangent + h01 * k1.value +
         h11 * duration * k1.inTangent;
}

float Curve::Length() const { return keys_.empty() ? 0.f : keys_.back().time; }

}  // namespace engine
