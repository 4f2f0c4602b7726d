/*
 * Runs the exit dialog's question and its two answers. The back handler creates the dialog, sets
 * exitDialogScene and pauses the game; start then picks the text, and the same value later decides
 * what "yes" does. Both ways back into play restore the resumed time scale.
 */
#include "game/app/ExitDialogButtonHandler.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/GameBackHandler.h"
#include "game/app/GameSettings.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundManager.h"

namespace game {

void ExitDialogButtonHandler::describe(engine::TypeBuilder<ExitDialogButtonHandler>& t) {
    t.field("mainText", &ExitDialogButtonHandler::mainText)
        .field("exitDialogScene", &ExitDialogButtonHandler::exitDialogScene)
        .method("ExitYesPressed", &ExitDialogButtonHandler::ExitYesPressed)
        .method("ExitNoPressed", &ExitDialogButtonHandler::ExitNoPressed);
}

// Read here and not on creation, because the back handler sets exitDialogScene only after the
// dialog exists.
void ExitDialogButtonHandler::start() {
    mainText->setText(exitDialogScene == ExitDialogScene::MainMenu ? exitQuestion : mainMenuQuestion);
}

void ExitDialogButtonHandler::ExitYesPressed() {
    // Created at run time, the dialog's buttons have no click listener of the sound manager.
    SoundManager::Instance->playButtonClickSound();
    if (exitDialogScene == ExitDialogScene::OtherScene) {
        engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
        SceneFlow::changeScene(PrefsConstants::MAIN_MENU_SCENE_NAME());
    } else {
        engine::Console::log("Quitting Application");
        engine::Platform::current().requestQuit();
    }
}

void ExitDialogButtonHandler::ExitNoPressed() {
    engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
    // After this call only statics and singletons are used, no member of this dialog.
    engine::World::current().destroy(sceneObject());
    SoundManager::Instance->playButtonClickSound();
    // Without this reset the next back key press would take the handler's closing branch instead
    // of opening a new dialog.
    if (GameBackHandler::Instance) GameBackHandler::Instance->isDialogOpen = false;
}

} // namespace game
