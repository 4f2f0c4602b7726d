#pragma once

#include <string>
#include <string_view>

namespace game {

// The names every screen shares: the scene names (copied once from the settings record on the
// table's first use; every scene comparison and scene load goes through them) and the keys of the
// preference store, which together make up the app's whole persistent state.
class PrefsConstants {
public:
    static const std::string& MAIN_MENU_SCENE_NAME();
    static const std::string& LOADING_SCENE_NAME();
    static const std::string& START_UP_LOADING_SCENE_NAME();
    static const std::string& GAMEPLAY_SCENE_NAME();
    static const std::string& GAME_COMPLETE_SCENE_NAME();
    static const std::string& LEVEL_SELECTION_SCENE_NAME();
    static const std::string& GARAGE_SCENE_NAME();

    // Index of the highest unlocked level: the number of levels completed in order.
    static constexpr std::string_view UNLOCKED_LEVELS_COUNT = "UnlockedLevelsCount";
    // 0-based index of the level to play.
    static constexpr std::string_view SELECTED_LEVEL = "SelectedLevel";
    // Number of level buttons of the level selection.
    static constexpr std::string_view TOTAL_LEVELS = "TotalLevels";
    // 1: the gameplay scene starts free mode.
    static constexpr std::string_view FREE_MODE = "FreeMode";
    static constexpr std::string_view SELECTED_PLAYER = "SelectedVehicle";
    // Followed by the vehicle index in decimal.
    static constexpr std::string_view UNLOCKED_VEHICLE = "UnlockedVehicle";
    // Declared; nothing reads or writes it.
    static constexpr std::string_view VEHICLE_COLOR_PREF = "VehicleColorPref";
    // The scene the loading screen opens next.
    static constexpr std::string_view AFTER_LOADING_SCENE_NAME = "SceneToLoad";
    static constexpr std::string_view TOTAL_COINS = "TotalCoins";
    static constexpr std::string_view RATE_US_DIALOG_COUNT = "RateUsDialogCount";
    // Followed by the code type's name.
    static constexpr std::string_view CODE = "Code";
    static constexpr std::string_view SHOW_HELP = "ShowHelp";
    // Followed by what was used for the first time.
    static constexpr std::string_view FIRST_TIME_USE = "FirstTimeUse";
    static constexpr std::string_view HELP_COMPLETED = "HelpCompleted";
    static constexpr std::string_view WELCOME_BONUS_CLAIMED = "WelcomeBonusClaimed";

    // Forgets the copied scene names (a new world starts as a new process would).
    static void reset();
};

} // namespace game
