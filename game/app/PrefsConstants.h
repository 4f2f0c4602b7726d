#pragma once

#include "engine/prefs/PrefKey.h"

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
    static constexpr engine::PrefKey<int> UNLOCKED_LEVELS_COUNT{"UnlockedLevelsCount", 0};
    // 0-based index of the level to play.
    static constexpr engine::PrefKey<int> SELECTED_LEVEL{"SelectedLevel", 0};
    // Number of level buttons of the level selection, stored when it opens. Until then the readers count
    // differently: the result screen's next-level test with 0 (the key's default), its totalLevels with 10,
    // the game manager's progress on completion with 9.
    static constexpr engine::PrefKey<int> TOTAL_LEVELS{"TotalLevels", 0};
    static constexpr engine::PrefKey<int> TOTAL_LEVELS_FOR_RESULT_SCREEN = TOTAL_LEVELS.whenAbsent(10);
    static constexpr engine::PrefKey<int> TOTAL_LEVELS_FOR_PROGRESS = TOTAL_LEVELS.whenAbsent(9);
    // 1: the gameplay scene starts free mode.
    static constexpr engine::PrefKey<int> FREE_MODE{"FreeMode", 0};
    static constexpr engine::PrefKey<int> SELECTED_PLAYER{"SelectedVehicle", 0};
    // Followed by the vehicle index in decimal.
    static constexpr engine::PrefKeyFamily<int> UNLOCKED_VEHICLE{"UnlockedVehicle", 0};
    // Followed by the vehicle index in decimal: the garage's tint of that vehicle, "#rrggbb"
    // (absent: the vehicle's own colour).
    static constexpr engine::PrefKeyFamily<std::string_view> VEHICLE_COLOR_PREF{"VehicleColorPref", ""};
    // The scene the loading screen opens next (the main menu when absent, see LoadingManager).
    static constexpr engine::PrefKey<std::string_view> AFTER_LOADING_SCENE_NAME{"SceneToLoad", ""};
    static constexpr engine::PrefKey<int> TOTAL_COINS{"TotalCoins", 0};
    static constexpr engine::PrefKey<int> RATE_US_DIALOG_COUNT{"RateUsDialogCount", 0};
    // Followed by the code type's name.
    static constexpr engine::PrefKeyFamily<std::string_view> CODE{"Code", ""};
    static constexpr engine::PrefKey<int> SHOW_HELP{"ShowHelp", 0};
    // Followed by what was used for the first time.
    static constexpr engine::PrefKeyFamily<int> FIRST_TIME_USE{"FirstTimeUse", 0};
    static constexpr engine::PrefKey<int> HELP_COMPLETED{"HelpCompleted", 0};
    static constexpr engine::PrefKey<int> WELCOME_BONUS_CLAIMED{"WelcomeBonusClaimed", 0};

    // Forgets the copied scene names (a new world starts as a new process would).
    static void reset();
};

} // namespace game
