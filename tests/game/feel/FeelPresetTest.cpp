/*
 * Checks that a preset hands out the feel matching a motion type and throws for a value outside
 * the enum.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "game/feel/FeelPreset.h"

using game::Feel;
using game::FeelPreset;
using game::MotionType;

namespace {

TEST(FeelPresetGetFeel, PicksTheFeelOfTheMotionType) {
    FeelPreset preset;
    preset.cameraFeel = std::make_shared<Feel>();
    preset.itemFeel = std::make_shared<Feel>();
    EXPECT_EQ(preset.GetFeel(MotionType::Camera), preset.cameraFeel);
    EXPECT_EQ(preset.GetFeel(MotionType::Item), preset.itemFeel);
}

TEST(FeelPresetGetFeel, OtherValueIsRefusedWithItsNumber) {
    const FeelPreset preset;
    // Caught by hand instead of with EXPECT_THROW because the message must also contain the
    // rejected number.
    try {
        preset.GetFeel(static_cast<MotionType>(2));
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("motion type 2"), std::string::npos) << error.what();
    }
}

} // namespace
