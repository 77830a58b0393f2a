#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "util/Saturating.h"

namespace lightfoot {
namespace {

constexpr int Most = std::numeric_limits<int>::max();
constexpr int Least = std::numeric_limits<int>::min();

TEST(Saturating, CountsStopAtTheirBoundsInsteadOfWrapping) {
  struct Case {
    int a, b, sum, product;
  };
  const Case cases[] = {
      {2147483600, 74, Most, Most},  // the coins of a level on top of almost all of them
      {Most, 1, Most, Most},         // one more watched advertisement
      {Most, 0, Most, 0},
      {40, 2, 42, 80},  // ordinary counts are untouched
      {-5, 3, -2, -15},
      {Least, -1, Least, Most},  // the product of two negatives is positive
      {1 << 30, 3, (1 << 30) + 3, Most},
      {1 << 30, -3, (1 << 30) - 3, Least},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingMultiply(c.a, c.b), c.product) << c.a << " x " << c.b;
  }
}

TEST(Saturating, FloatRewardsBecomeWholeCountsWithinTheRange) {
  EXPECT_EQ(SaturatingCount(36.9), 36);
  EXPECT_EQ(SaturatingCount(-0.5), -1);
  EXPECT_EQ(SaturatingCount(3e9), Most);
  EXPECT_EQ(SaturatingCount(-3e9), Least);
  EXPECT_EQ(SaturatingCount(std::numeric_limits<double>::infinity()), Most);
  EXPECT_EQ(SaturatingCount(std::nan("")), 0);
}

}  // namespace
}  // namespace lightfoot
