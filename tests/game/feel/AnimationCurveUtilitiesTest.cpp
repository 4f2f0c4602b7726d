#include <gtest/gtest.h>

#include <vector>

#include "game/feel/ACurves.h"
#include "game/feel/AnimationCurveUtilities.h"

using engine::AnimationCurve;
using engine::Vector3;
using game::AnimationCurveUtilities;

namespace {

// Curve i is the line i + 1 + t * (i + 1) * 10, so every axis tells which curve produced it.
std::vector<AnimationCurve> lines(int count) {
    std::vector<AnimationCurve> curves;
    for (int i = 0; i < count; ++i) {
        const float base = static_cast<float>(i + 1);
        curves.push_back(AnimationCurve::linear(0.0f, base, 1.0f, base * 11.0f));
    }
    return curves;
}

TEST(AnimationCurveUtilitiesEvaluateCurves, ThreeCurvesGiveXYZInIndexOrder) {
    const Vector3 v = AnimationCurveUtilities::EvaluateCurves(lines(3), 0.5f);
    EXPECT_NEAR(v.x, 6.0f, 1e-5f);
    EXPECT_NEAR(v.y, 12.0f, 1e-5f);
    EXPECT_NEAR(v.z, 18.0f, 1e-5f);
}

TEST(AnimationCurveUtilitiesEvaluateCurves, AnyOtherCountGivesZero) {
    for (int count : {0, 1, 2, 4}) {
        EXPECT_EQ(AnimationCurveUtilities::EvaluateCurves(lines(count), 0.5f), Vector3::zero()) << count;
    }
}

TEST(AnimationCurveUtilitiesEvaluateCurves, CurveSetAppliesNoMultiplier) {
    game::ACurves set;
    set.locationMultiplier = 3.0f;
    set.locationCurves = lines(3);
    EXPECT_NEAR(AnimationCurveUtilities::EvaluateCurves(set.LocationCurves(), 1.0f).x, 11.0f, 1e-5f);
    // A freshly made curve set has no curves: its channels evaluate to zero.
    EXPECT_EQ(AnimationCurveUtilities::EvaluateCurves(game::ACurves{}.RotationCurves(), 1.0f), Vector3::zero());
}

} // namespace
