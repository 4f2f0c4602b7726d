#include "game/app/MainMenuButtonHandler.h"

#include "game/app/AppLinks.h"
#include "game/app/AppPlatform.h"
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
    SceneFlow::setSceneToLoad(sceneName);
    if (SceneFlow::activeSceneName() == PrefsConstants::MAIN_MENU_SCENE_NAME()) SceneFlow::loadLoadingScene();
}

void MainMenuButtonHandler::startLevelSelection() { requestFromMainMenu(PrefsConstants::LEVEL_SELECTION_SCENE_NAME()); }

void MainMenuButtonHandler::startGarage() { requestFromMainMenu(PrefsConstants::GARAGE_SCENE_NAME()); }

void MainMenuButtonHandler::moreAppsButtonPressed() { AppPlatform::openLink(AppLinks::Instance().moreAppsLink); }

void MainMenuButtonHandler::privacyPolicyButtonPressed() { AppPlatform::openLink(AppLinks::Instance().privacyPolicyLink); }

void MainMenuButtonHandler::rateUsButtonPressed() {
    AppPlatform::openLink(AppLinks::Instance().storePageLink + AppPlatform::packageIdentifier());
}

} // namespace game
