#pragma once

#include <vector>

namespace engine {

// A function from a float time to a float value, defined by key points. Between two keys the value
// follows a cubic Hermite segment; before the first key it holds the first key's value and after
// the last key the last key's value. The speed-up and slow-down effects play curves over their
// length, and the obstacle reward reads one by level index.
//
// In content files a curve is an object with one list of keys, each [time, value] (flat tangents)
// or [time, value, inTangent, outTangent]:
//   {"keys": [[0, 1], [0.5, 0.2, -1.5, 0], [2, 1]]}
class Curve {
 public:
  struct Key {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope (value per second) arriving at the key
    float outTangent = 0.f;  // slope leaving the key
    bool operator==(const Key&) const = default;
  };

  Curve() = default;
  // Keys in any order; they are kept sorted by time (keys of equal time keep their order).
  explicit Curve(std::vector<Key> keys);

  // Two keys joined by a straight line (both tangents set to the line's slope).
  static Curve Linear(float startTime, float startValue, float endTime, float endValue);
  // One value from time 0 to `length`.
  static Curve Constant(float value, float length);

  // Inserts a key after every key whose time is not later.
  void AddKey(const Key& key);
  const std::vector<Key>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }

  // The value at `time`; 0 for an empty curve.
  float Evaluate(float time) const;
  // The time of the last key; 0 for an empty curve.
  float Length() const;

  bool operator==(const Curve&) const = default;

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
