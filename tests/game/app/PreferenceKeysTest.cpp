#include "game/app/PrefsConstants.h"

#include <gtest/gtest.h>

using game::PrefsConstants;

// The keys are the app's whole persistent state: a changed literal loses every player's progress.
TEST(PreferenceKeys, EveryKeyIsStoredUnderItsFixedName) {
    const std::pair<std::string_view, const char*> keys[] = {
        {PrefsConstants::UNLOCKED_LEVELS_COUNT, "UnlockedLevelsCount"},
        {PrefsConstants::SELECTED_LEVEL, "SelectedLevel"},
        {PrefsConstants::TOTAL_LEVELS, "TotalLevels"},
        {PrefsConstants::FREE_MODE, "FreeMode"},
        {PrefsConstants::SELECTED_PLAYER, "SelectedVehicle"},
        {PrefsConstants::UNLOCKED_VEHICLE, "UnlockedVehicle"},
        {PrefsConstants::VEHICLE_COLOR_PREF, "VehicleColorPref"},
        {PrefsConstants::AFTER_LOADING_SCENE_NAME, "SceneToLoad"},
        {PrefsConstants::TOTAL_COINS, "TotalCoins"},
        {PrefsConstants::RATE_US_DIALOG_COUNT, "RateUsDialogCount"},
        {PrefsConstants::CODE, "Code"},
        {PrefsConstants::SHOW_HELP, "ShowHelp"},
        {PrefsConstants::FIRST_TIME_USE, "FirstTimeUse"},
        {PrefsConstants::HELP_COMPLETED, "HelpCompleted"},
        {PrefsConstants::WELCOME_BONUS_CLAIMED, "WelcomeBonusClaimed"},
    };
    for (const auto& [constant, key] : keys) EXPECT_EQ(constant, key);
}
