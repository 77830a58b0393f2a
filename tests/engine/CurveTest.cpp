#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/Curve.h"

namespace {

using engine::Curve;

TEST(Curve, EmptyCurveIsZeroEverywhereWithLengthZero) {
  Curve curve;
  EXPECT_TRUE(curve.Empty());
  EXPECT_EQ(curve.Evaluate(-1.f), 0.f);
  EXPECT_EQ(curve.Evaluate(3.f), 0.f);
  EXPECT_EQ(curve.Length(), 0.f);
}

TEST(Curve, SingleKeyHoldsItsValue) {
  Curve curve({{2.f, 7.f, 1.f, 1.f}});
  EXPECT_EQ(curve.Evaluate(0.f), 7.f);
  EXPECT_EQ(curve.Evaluate(2.f), 7.f);
  EXPECT_EQ(curve.Evaluate(9.f), 7.f);
  EXPECT_EQ(curve.Length(), 2.f);
}

TEST(Curve, ClampsToTheEndValuesOutsideItsKeys) {
  Curve curve({{1.f, 2.f, 5.f, 5.f}, {3.f, 8.f, 5.f, 5.f}});
  EXPECT_EQ(curve.Evaluate(-100.f), 2.f);
  EXPECT_EQ(curve.Evaluate(1.f), 2.f);
  EXPECT_EQ(curve.Evaluate(3.f), 8.f);
  EXPECT_EQ(curve.Evaluate(100.f), 8.f);
  // Tangents do not extrapolate past the ends.
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), 8.f);
}

TEST(Curve, NanTimeGivesTheFirstValue) {
  Curve curve({{0.f, 4.f}, {1.f, 9.f}});
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 4.f);
}

// Cubic Hermite between two keys: h00*v0 + h10*d*m0 + h01*v1 + h11*d*m1 with s the fraction.
TEST(Curve, FollowsTheCubicHermiteSegment) {
  struct Case {
    Curve::Key k0, k1;
    float time, expected;
  };
  const Case cases[] = {
      // Flat tangents: the smooth step 3s^2 - 2s^3.
      {{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}, 0.5f, 0.5f},
      {{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}, 0.25f, 0.15625f},
      // Tangents equal to the chord's slope: a straight line.
      {{0.f, 0.f, 2.f, 2.f}, {2.f, 4.f, 2.f, 2.f}, 0.5f, 1.f},
      {{0.f, 0.f, 2.f, 2.f}, {2.f, 4.f, 2.f, 2.f}, 1.5f, 3.f},
      // Tangents are per unit of time: a segment of length 2 scales them by 2.
      // s = 0.5: h10 = 0.125, h11 = -0.125; 0.5*1 + 0.125*2*1 - 0.125*2*(-1) = 1.
      {{0.f, 0.f, 0.f, 1.f}, {2.f, 1.f, -1.f, 0.f}, 1.f, 1.f},
      // Only the out tangent of the first key and the in tangent of the second count.
      {{0.f, 0.f, 99.f, 0.f}, {1.f, 1.f, 0.f, 99.f}, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    Curve curve({c.k0, c.k1});
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at time " << c.time;
  }
}

TEST(Curve, PicksTheSegmentThatHoldsTheTime) {
  Curve curve = Curve({{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}, {3.f, 1.f, 0.f, 0.f}});
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_EQ(curve.Evaluate(1.f), 1.f);
  // Second segment: from 1 with slope 1 leaving, arriving flat at 1. s = 0.5, d = 2:
  // 0.5*1 + 0.125*2*1 + 0.5*1 = 1.25.
  EXPECT_NEAR(curve.Evaluate(2.f), 1.25f, 1e-6f);
  EXPECT_EQ(curve.Length(), 3.f);
}

TEST(Curve, KeepsKeysSortedByTime) {
  Curve curve({{2.f, 20.f}, {0.f, 0.f}, {1.f, 10.f}});
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[0].time, 0.f);
  EXPECT_EQ(curve.Keys()[2].time, 2.f);
  EXPECT_EQ(curve.Length(), 2.f);

  curve.AddKey({0.5f, 5.f});
  curve.AddKey({5.f, 50.f});
  ASSERT_EQ(curve.Keys().size(), 5u);
  EXPECT_EQ(curve.Keys()[1].value, 5.f);
  EXPECT_EQ(curve.Length(), 5.f);
}

TEST(Curve, KeysOfEqualTimeKeepTheirOrderAndMakeAStep) {
  Curve curve({{0.f, 0.f}, {1.f, 1.f}, {1.f, 5.f}, {2.f, 5.f}});
  curve.AddKey({1.f, 9.f});  // after the keys of equal time
  ASSERT_EQ(curve.Keys().size(), 5u);
  EXPECT_EQ(curve.Keys()[1].value, 1.f);
  EXPECT_EQ(curve.Keys()[2].value, 5.f);
  EXPECT_EQ(curve.Keys()[3].value, 9.f);
  // Just after the step the segment starts from the last key of that time.
  EXPECT_NEAR(curve.Evaluate(1.0001f), 9.f, 1e-2f);
  EXPECT_TRUE(std::isfinite(curve.Evaluate(1.f)));
}

TEST(Curve, LinearAndConstantHelpers) {
  Curve line = Curve::Linear(1.f, 10.f, 3.f, 20.f);
  EXPECT_NEAR(line.Evaluate(2.f), 15.f, 1e-5f);
  EXPECT_NEAR(line.Evaluate(1.5f), 12.5f, 1e-5f);
  EXPECT_EQ(line.Length(), 3.f);

  Curve flat = Curve::Constant(0.5f, 4.f);
  EXPECT_EQ(flat.Evaluate(2.f), 0.5f);
  EXPECT_EQ(flat.Length(), 4.f);

  // A zero-length line does not divide by zero.
  Curve point = Curve::Linear(1.f, 3.f, 1.f, 3.f);
  EXPECT_EQ(point.Evaluate(1.f), 3.f);
}

}  // namespace
