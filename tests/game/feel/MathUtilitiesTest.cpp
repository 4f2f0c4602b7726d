#include <gtest/gtest.h>

#include <cmath>

#include "game/feel/MathUtilities.h"

using engine::Vector3;
using game::MathUtilities;

namespace {

struct CompareCase {
    float value;
    float otherValue;
    float tolerance;
    bool expected;
};

class MathUtilitiesIsBigger : public ::testing::TestWithParam<CompareCase> {};
class MathUtilitiesEquals : public ::testing::TestWithParam<CompareCase> {};

TEST_P(MathUtilitiesIsBigger, Strict) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(MathUtilities::IsBigger(c.value, c.otherValue, c.tolerance), c.expected);
}

TEST_P(MathUtilitiesEquals, Strict) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(MathUtilities::Equals(c.value, c.otherValue, c.tolerance), c.expected);
}

INSTANTIATE_TEST_SUITE_P(MathUtilities, MathUtilitiesIsBigger,
                         ::testing::Values(CompareCase{1.5f, 1.0f, 0.5f, false},  // exactly at the tolerance
                                           CompareCase{1.51f, 1.0f, 0.5f, true},
                                           CompareCase{1.2f, 1.0f, 0.5f, false},
                                           CompareCase{1.0f, 1.0f, 0.0f, false},  // equal is not bigger
                                           CompareCase{1.001f, 1.0f, 0.0f, true},
                                           CompareCase{0.0f, 1.0f, -1.5f, true}));

INSTANTIATE_TEST_SUITE_P(MathUtilities, MathUtilitiesEquals,
                         ::testing::Values(CompareCase{1.0f, 1.5f, 0.5f, false},  // difference equal to tolerance
                                           CompareCase{1.5f, 1.0f, 0.5f, false},  // either way round
                                           CompareCase{1.0f, 1.4f, 0.5f, true},
                                           CompareCase{1.4f, 1.0f, 0.5f, true},
                                           CompareCase{1.0f, 1.0f, 0.0f, false},  // nothing is within zero
                                           CompareCase{1.0f, 1.0f, 1e-6f, true}));

struct TangentCase {
    const char* name;
    Vector3 direction, normal, up, expected;
};

class MathUtilitiesGetTangentToPlane : public ::testing::TestWithParam<TangentCase> {};

TEST_P(MathUtilitiesGetTangentToPlane, WorkedByHand) {
    const TangentCase& c = GetParam();
    const Vector3 r = MathUtilities::GetTangentToPlane(c.direction, c.normal, c.up);
    EXPECT_NEAR(r.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-6f);
    EXPECT_NEAR(r.z, c.expected.z, 1e-6f);
}

const float kHalfRoot2 = std::sqrt(0.5f);

// right = normalise(direction x up); result = normalise(normal x right).
INSTANTIATE_TEST_SUITE_P(
    MathUtilities, MathUtilitiesGetTangentToPlane,
    ::testing::Values(
        // forward on flat ground: right = (-1, 0, 0), up x right = (0, 0, 1)
        TangentCase{"flatGround", {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}},
        // lengths do not matter
        TangentCase{"unnormalisedInput", {0, 0, 5}, {0, 3, 0}, {0, 2, 0}, {0, 0, 1}},
        // a 45-degree slope rising toward +z: normal (0, 1, -1)/sqrt2 x (-1, 0, 0) = (0, 1, 1)/sqrt2
        TangentCase{"slope", {0, 0, 1}, {0, kHalfRoot2, -kHalfRoot2}, {0, 1, 0}, {0, kHalfRoot2, kHalfRoot2}},
        // looking straight up: direction x up is zero, so is the result
        TangentCase{"directionAlongUp", {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}},
        // a normal along right: normal x right is zero
        TangentCase{"normalAlongRight", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        // below the 1e-5 threshold counts as zero length
        TangentCase{"tinyDirection", {0, 0, 1e-6f}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
