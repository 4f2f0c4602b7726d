#include "game/app/GameBackHandler.h"

#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/log/Console.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/ExitDialogButtonHandler.h"
#include "game/app/GameSettings.h"
#include "game/app/SceneFlow.h"

namespace game {

void GameBackHandler::describe(engine::TypeBuilder<GameBackHandler>& t) {
    t.field("exitDialogTemplate", &GameBackHandler::exitDialogTemplate)
        .state("exitDialog", &GameBackHandler::exitDialog)
        .state("isDialogOpen", &GameBackHandler::isDialogOpen)
        .method("showBackDialog", &GameBackHandler::showBackDialog);
}

void GameBackHandler::awake() { Instance = this; }

void GameBackHandler::update() {
    // While a control waits for the player's new key, the back key cancels that and nothing more.
    if (engine::Input::getKeyDown(backKey) && !engine::InputBindings::current().isListening()) showBackDialog();
}

void GameBackHandler::showBackDialog() {
    if (isDialogOpen) {
        if (exitDialog) engine::World::current().destroy(*exitDialog);
        isDialogOpen = false;
        engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
        return;
    }
    // No dialog, no pause: a game paused behind nothing could not be told why.
    if (!exitDialogTemplate) {
        engine::Console::error("GameBackHandler on " + sceneObject().path() + ": no exit dialog template is set");
        return;
    }
    engine::SceneObject* dialog = engine::instantiate(*exitDialogTemplate);
    if (!dialog) return; // the template's errors are reported by the instantiation
    isDialogOpen = true;
    exitDialog = dialog;
    if (auto* handler = dialog->getComponent<ExitDialogButtonHandler>())
        handler->exitDialogScene = SceneFlow::activeSceneName() == GameSettings::Instance().mainMenuSceneName
                                       ? ExitDialogScene::MainMenu
                                       : ExitDialogScene::OtherScene;
    else
        engine::Console::error("The exit dialog template has no ExitDialogButtonHandler on its root");
    engine::Time::setTimeScale(GameSettings::getPausedTimeScale());
}

} // namespace game
