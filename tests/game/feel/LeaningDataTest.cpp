/*
 * Checks which of four lean curve sets is chosen for a motion type and an aiming flag. Each slot
 * gets its own object, so comparing pointers proves which slot was picked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/feel/LeaningData.h"

using game::ACurves;
using game::LeaningData;
using game::MotionType;

namespace {

// The order must match the picks array in the test, which is indexed by these values.
enum class Pick { ItemAiming, ItemStanding, CameraAiming, CameraStanding };

struct LeanCase {
    // An int, so that the table can also hold values outside the enum.
    int motionType;
    bool aiming;
    Pick expected;
};

class LeaningDataGetCurves : public ::testing::TestWithParam<LeanCase> {};

TEST_P(LeaningDataGetCurves, Table) {
    LeaningData data;
    data.itemAiming = std::make_shared<ACurves>();
    data.itemStanding = std::make_shared<ACurves>();
    data.cameraAiming = std::make_shared<ACurves>();
    data.cameraStanding = std::make_shared<ACurves>();
    const std::shared_ptr<const ACurves>* picks[] = {&data.itemAiming, &data.itemStanding, &data.cameraAiming,
                                                     &data.cameraStanding};
    const LeanCase& c = GetParam();
    EXPECT_EQ(data.GetCurves(static_cast<MotionType>(c.motionType), c.aiming),
              *picks[static_cast<int>(c.expected)]);
}

// Motion types 2 and -1 yield the standing item curves, even when aiming, whereas
// FeelPreset::GetFeel throws for such a value.
INSTANTIATE_TEST_SUITE_P(LeaningData, LeaningDataGetCurves,
                         ::testing::Values(LeanCase{0, true, Pick::CameraAiming},
                                           LeanCase{0, false, Pick::CameraStanding},
                                           LeanCase{1, true, Pick::ItemAiming},
                                           LeanCase{1, false, Pick::ItemStanding},
                                           LeanCase{2, true, Pick::ItemStanding},
                                           LeanCase{-1, false, Pick::ItemStanding}));

} // namespace
