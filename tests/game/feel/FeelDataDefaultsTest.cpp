/*
 * Pins what feel records hold when default constructed, with nothing loaded into them. A field
 * left out of an asset keeps its default, so a change here alters each file that omits it. Springs
 * are compared with a literal, and SpringSettings::Default() is itself checked against that
 * literal.
 */
#include <gtest/gtest.h>

#include "game/feel/ACurves.h"
#include "game/feel/FeelStateOffset.h"
#include "game/feel/LowerData.h"
#include "game/feel/RecoilData.h"
#include "game/feel/SwayData.h"
#include "game/feel/SwayType.h"

using game::SpringSettings;

namespace {

// What an authored record holds before anything is authored into it.
constexpr SpringSettings k15_150_1_1{15.0f, 150.0f, 1.0f, 1.0f};

TEST(SpringSettingsDefault, Is15_150_1_1) { EXPECT_EQ(SpringSettings::Default(), k15_150_1_1); }

TEST(FeelStateOffsetDefaults, BothSpringsAre15_150_1_1) {
    const game::FeelStateOffset offset;
    EXPECT_EQ(offset.SpringSettingsLocation(), k15_150_1_1);
    EXPECT_EQ(offset.SpringSettingsRotation(), k15_150_1_1);
}

TEST(SwayDataDefaults, SpringIs15_150_1_1AndNoSwayTypes) {
    const game::SwayData sway;
    EXPECT_EQ(sway.SpringSettings(), k15_150_1_1);
    EXPECT_EQ(sway.Look(), nullptr);
    EXPECT_EQ(sway.Movement(), nullptr);
}

TEST(LowerDataDefaults, InterpolationIs15_150_1_1) {
    EXPECT_EQ(game::LowerData{}.Interpolation(), k15_150_1_1);
}

// A multiplier of one leaves the curves at their authored scale.
TEST(ACurvesDefaults, MultipliersOneAndSprings15_150_1_1) {
    const game::ACurves curves;
    EXPECT_EQ(curves.LocationMultiplier(), 1.0f);
    EXPECT_EQ(curves.RotationMultiplier(), 1.0f);
    EXPECT_EQ(curves.LocationSpring(), k15_150_1_1);
    EXPECT_EQ(curves.RotationSpring(), k15_150_1_1);
}

TEST(RecoilDataDefaults, MultipliersAreOne) {
    const game::RecoilData recoil;
    EXPECT_EQ(recoil.StandingStateMultiplier(), 1.0f);
    EXPECT_EQ(recoil.AimingStateMultiplier(), 1.0f);
}

// Zero, unlike the one in ACurves and RecoilData: a sway direction given curves but no multiplier
// still has a multiplier of 0.
TEST(SwayTypeDefaults, MultipliersAreZero) {
    const game::SwayType type;
    for (const game::SwayDirection* d : {&type.Horizontal(), &type.Vertical()}) {
        EXPECT_EQ(d->locationMultiplier, 0.0f);
        EXPECT_EQ(d->rotationMultiplier, 0.0f);
    }
}

} // namespace
