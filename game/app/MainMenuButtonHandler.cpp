/*
 * Turns main menu buttons into scene changes and outward links. The two scene buttons share
 * requestFromMainMenu(), while the link buttons go through LinkNotice::openLink(), whose result
 * they can ignore because it shows the notice itself.
 */
#include "game/app/MainMenuButtonHandler.h"

#include "engine/data/Reflection.h"

#include "game/app/AppLinks.h"
#include "game/app/LinkNotice.h"
#include "engine/platform/Platform.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SceneFlow.h"

namespace game {

void MainMenuButtonHandler::describe(engine::TypeBuilder<MainMenuButtonHandler>& t) {
    t.method("startLevelSelection", &MainMenuButtonHandler::startLevelSelection)
        .method("startGarage", &MainMenuButtonHandler::startGarage)
        .method("moreAppsButtonPressed", &MainMenuButtonHandler::moreAppsButtonPressed)
        .method("privacyPolicyButtonPressed", &MainMenuButtonHandler::privacyPolicyButtonPressed)
        .method("rateUsButtonPressed", &MainMenuButtonHandler::rateUsButtonPressed);
}

void MainMenuButtonHandler::requestFromMainMenu(const std::string& sceneName) {
    // Written before the loading scene is opened, because LoadingManager reads the key there to
    // learn its target.
    SceneFlow::setSceneToLoad(sceneName);
    // In another scene the request just waits in the store until a loading scene is opened.
    if (SceneFlow::activeSceneName() == PrefsConstants::MAIN_MENU_SCENE_NAME()) SceneFlow::loadLoadingScene();
}

void MainMenuButtonHandler::startLevelSelection() { requestFromMainMenu(PrefsConstants::LEVEL_SELECTION_SCENE_NAME()); }

void MainMenuButtonHandler::startGarage() { requestFromMainMenu(PrefsConstants::GARAGE_SCENE_NAME()); }

void MainMenuButtonHandler::moreAppsButtonPressed() {
    LinkNotice::openLink(AppLinks::Instance().moreAppsLink);
}

void MainMenuButtonHandler::privacyPolicyButtonPressed() {
    LinkNotice::openLink(AppLinks::Instance().privacyPolicyLink);
}

void MainMenuButtonHandler::rateUsButtonPressed() {
    // The identifier the platform reports, else the build's own.
    const std::string& reported = engine::Platform::current().packageIdentifier();
    const std::string& id = reported.empty() ? AppLinks::Instance().packageIdentifier : reported;
    // The identifier is appended as it is, so storePageLink has to end exactly where the
    // identifier begins, including any separator.
    LinkNotice::openLink(AppLinks::Instance().storePageLink + id);
}

} // namespace game
