/*
 * Pins the stored spelling of the preference keys against literals written out here, so that
 * renaming one fails a test instead of making saved values unreadable.
 */
#include "game/app/PrefsConstants.h"

#include <gtest/gtest.h>

using game::PrefsConstants;

// The keys are the app's whole persistent state: a changed literal loses every player's progress.
TEST(PreferenceKeys, EveryKeyIsStoredUnderItsFixedName) {
    // The literals cannot be derived from the constants: SELECTED_PLAYER, for one, is stored as
    // "SelectedVehicle". For entries with a prefix only that fixed beginning is checked.
    const std::pair<std::string_view, const char*> keys[] = {
        {PrefsConstants::UNLOCKED_LEVELS_COUNT.name, "UnlockedLevelsCount"},
        {PrefsConstants::SELECTED_LEVEL.name, "SelectedLevel"},
        {PrefsConstants::TOTAL_LEVELS.name, "TotalLevels"},
        {PrefsConstants::FREE_MODE.name, "FreeMode"},
        {PrefsConstants::SELECTED_PLAYER.name, "SelectedVehicle"},
        {PrefsConstants::UNLOCKED_VEHICLE.prefix, "UnlockedVehicle"},
        {PrefsConstants::VEHICLE_COLOR_PREF.prefix, "VehicleColorPref"},
        {PrefsConstants::AFTER_LOADING_SCENE_NAME.name, "SceneToLoad"},
        {PrefsConstants::TOTAL_COINS.name, "TotalCoins"},
        {PrefsConstants::RATE_US_DIALOG_COUNT.name, "RateUsDialogCount"},
        {PrefsConstants::CODE.prefix, "Code"},
        {PrefsConstants::SHOW_HELP.name, "ShowHelp"},
        {PrefsConstants::FIRST_TIME_USE.prefix, "FirstTimeUse"},
        {PrefsConstants::HELP_COMPLETED.name, "HelpCompleted"},
        {PrefsConstants::WELCOME_BONUS_CLAIMED.name, "WelcomeBonusClaimed"},
    };
    // The string_view on the left makes this compare characters, not pointer addresses.
    for (const auto& [constant, key] : keys) EXPECT_EQ(constant, key);
}
