/*
 * Serves the scene names from a single copy of the settings. The accessors go through names(),
 * which fills the copy on first use; later changes to the settings are not seen until reset()
 * empties it.
 */
#include "game/app/PrefsConstants.h"

#include "game/app/GameSettings.h"

#include <optional>

namespace game {

namespace {

struct SceneNames {
    std::string mainMenu, loading, startUpLoading, gamePlay, gameComplete, levelSelection, garage;
};

// Shared by names() and reset(); empty means that nothing has been copied yet.
std::optional<SceneNames>& copied() {
    static std::optional<SceneNames> names;
    return names;
}

const SceneNames& names() {
    std::optional<SceneNames>& n = copied();
    if (!n) {
        const GameSettings& s = GameSettings::Instance();
        // Filled by position, and all members are strings, so a changed order would still compile
        // but mix up the scenes.
        n = SceneNames{s.mainMenuSceneName,     s.loadingSceneName,        s.startupLoadingSceneName,
                       s.gamePlaySceneName,     s.gameCompleteSceneName,   s.levelSelectionSceneName,
                       s.garageSceneName};
    }
    return *n;
}

} // namespace

const std::string& PrefsConstants::MAIN_MENU_SCENE_NAME() { return names().mainMenu; }
const std::string& PrefsConstants::LOADING_SCENE_NAME() { return names().loading; }
const std::string& PrefsConstants::START_UP_LOADING_SCENE_NAME() { return names().startUpLoading; }
const std::string& PrefsConstants::GAMEPLAY_SCENE_NAME() { return names().gamePlay; }
const std::string& PrefsConstants::GAME_COMPLETE_SCENE_NAME() { return names().gameComplete; }
const std::string& PrefsConstants::LEVEL_SELECTION_SCENE_NAME() { return names().levelSelection; }
const std::string& PrefsConstants::GARAGE_SCENE_NAME() { return names().garage; }

// Destroys the strings, so references returned earlier must not be used afterwards.
void PrefsConstants::reset() { copied().reset(); }

} // namespace game
