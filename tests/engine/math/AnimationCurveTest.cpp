#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/math/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

// Keys given out of order on purpose. Worked by hand with
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2 and
// value = h00 v0 + h10 d m0 + h01 v1 + h11 d m1, d the key interval, m0 the left out tangent, m1 the
// right in tangent.
AnimationCurve threeKeys() {
    return AnimationCurve{{2.0f, 1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 2.0f}, {3.0f, 4.0f, 0.0f, 0.0f}};
}

struct CurveCase {
    float time;
    float expected;
};

class AnimationCurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurveEvaluate, MatchesHandWorkedHermite) {
    EXPECT_NEAR(threeKeys().evaluate(GetParam().time), GetParam().expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    AnimationCurve, AnimationCurveEvaluate,
    ::testing::Values(
        CurveCase{0.0f, 0.0f}, CurveCase{2.0f, 1.0f}, CurveCase{3.0f, 4.0f},  // at the keys
        // s = 0.5 over [0, 2]: 0.125*2*2 + 0.5*1 + (-0.125)*2*(-1)
        CurveCase{1.0f, 1.25f},
        // s = 0.25 over [0, 2]: 0.140625*2*2 + 0.15625*1 + (-0.046875)*2*(-1)
        CurveCase{0.5f, 0.8125f},
        // s = 0.5 over [2, 3], flat tangents: 0.5*1 + 0.5*4
        CurveCase{2.5f, 2.5f},
        // clamped to the end keys' values on both sides
        CurveCase{-1.0f, 0.0f}, CurveCase{-1000.0f, 0.0f}, CurveCase{3.5f, 4.0f}, CurveCase{1e6f, 4.0f}));

TEST(AnimationCurve, KeysAreSortedAndLastKeyTimeIsTheLatest) {
    const AnimationCurve curve = threeKeys();
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[1].time, 2.0f);
    EXPECT_EQ(curve.keys()[2].time, 3.0f);
    EXPECT_EQ(curve.lastKeyTime(), 3.0f);
}

TEST(AnimationCurve, EmptyIsZeroAndSingleKeyIsConstant) {
    const AnimationCurve empty;
    EXPECT_EQ(empty.evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.lastKeyTime(), 0.0f);
    EXPECT_EQ(empty.length(), 0u);

    const AnimationCurve single{{1.0f, 7.0f, 3.0f, -3.0f}};
    for (float t : {-5.0f, 1.0f, 9.0f}) EXPECT_EQ(single.evaluate(t), 7.0f) << t;
    EXPECT_EQ(single.lastKeyTime(), 1.0f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndPutsEqualTimesAfterwards) {
    AnimationCurve curve;
    EXPECT_EQ(curve.addKey(1.0f, 10.0f), 0u);
    EXPECT_EQ(curve.addKey(0.0f, 0.0f), 0u);
    EXPECT_EQ(curve.addKey(2.0f, 20.0f), 2u);
    EXPECT_EQ(curve.addKey(1.0f, 15.0f), 2u);  // after the existing key at 1
    ASSERT_EQ(curve.length(), 4u);
    EXPECT_EQ(curve.keys()[1].value, 10.0f);
    EXPECT_EQ(curve.keys()[2].value, 15.0f);
    EXPECT_EQ(curve.lastKeyTime(), 2.0f);
}

TEST(AnimationCurve, KeysSharingATimeMakeAJump) {
    const AnimationCurve curve{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}};
    EXPECT_NEAR(curve.evaluate(0.999f), 0.0f, 1e-6f);
    EXPECT_EQ(curve.evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.evaluate(1.5f), 5.0f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve curve{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 3.0f, 0.0f, 0.0f}};
    EXPECT_EQ(curve.evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.evaluate(0.99f), 1.0f);
    EXPECT_EQ(curve.evaluate(1.0f), 3.0f);
}

TEST(AnimationCurve, NonFiniteKeyTimeIsRefusedAndNanTimeGivesTheFirstValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AnimationCurve curve{{0.0f, 2.0f}, {1.0f, 4.0f}};
    EXPECT_THROW(curve.addKey(nan, 1.0f), std::invalid_argument);
    const auto infiniteKey = [] {
        return AnimationCurve{Keyframe{std::numeric_limits<float>::infinity(), 1.0f}};
    };
    EXPECT_THROW(infiniteKey(), std::invalid_argument);
    EXPECT_EQ(curve.length(), 2u);
    EXPECT_EQ(curve.evaluate(nan), 2.0f);
}

TEST(AnimationCurve, Helpers) {
    const AnimationCurve line = AnimationCurve::linear(1.0f, 2.0f, 3.0f, 6.0f);
    EXPECT_NEAR(line.evaluate(1.5f), 3.0f, 1e-6f);
    EXPECT_NEAR(line.evaluate(2.0f), 4.0f, 1e-6f);
    EXPECT_EQ(line.lastKeyTime(), 3.0f);

    const AnimationCurve ease = AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.evaluate(0.25f), 0.15625f, 1e-6f);  // h01(0.25)
    EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, 1e-6f);

    const AnimationCurve flat = AnimationCurve::constant(0.0f, 1.0f, 5.0f);
    EXPECT_EQ(flat.evaluate(0.3f), 5.0f);

    // A zero-length line does not divide by zero.
    const AnimationCurve point = AnimationCurve::linear(1.0f, 2.0f, 1.0f, 6.0f);
    EXPECT_FALSE(std::isnan(point.evaluate(1.0f)));
}

} // namespace
