#pragma once

#include <cmath>
#include <limits>

namespace lightfoot {

// Arithmetic for the counts a player owns (money, keys, watched advertisements, levels played):
// a count that would pass the largest int stays at it instead of wrapping to a negative number,
// which the setters then turn into 0 and the next save writes. A count never passes the smallest
// int either.
constexpr int SaturatingAdd(int count, int amount) {
  int sum = 0;
  if (!__builtin_add_overflow(count, amount, &sum)) return sum;
  return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

constexpr int SaturatingMultiply(int count, int factor) {
  int product = 0;
  if (!__builtin_mul_overflow(count, factor, &product)) return product;
  return (count < 0) == (factor < 0) ? std::numeric_limits<int>::max()
                                     : std::numeric_limits<int>::min();
}

// A reward worked out in floating point as a whole count: rounded down, held within the range
// of int (a float beyond it has no int value at all), and 0 for a value that is not a number.
inline int SaturatingCount(double value) {
  if (std::isnan(value)) return 0;
  const double down = std::floor(value);
  if (down >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (down <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(down);
}

}  // namespace lightfoot
