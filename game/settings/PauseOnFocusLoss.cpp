/*
 * Acts as a press of the pause button when focus is lost, provided the setting is on, a handler is
 * assigned and the game is running.
 */
#include "game/settings/PauseOnFocusLoss.h"

#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/app/GamePlayButtonHandler.h"
#include "game/app/GameSettings.h"
#include "game/settings/PlayerSettings.h"

namespace game {

void PauseOnFocusLoss::describe(engine::TypeBuilder<PauseOnFocusLoss>& t) {
    t.field("pauseHandler", &PauseOnFocusLoss::pauseHandler);
}

void PauseOnFocusLoss::onApplicationFocus(bool focused) {
    if (focused || !PlayerSettings::current().pauseOnFocusLoss || !pauseHandler) return;
    // An exact comparison: a time scale above or below the resumed one counts as paused.
    if (engine::Time::timeScale() != GameSettings::getResumedTimeScale()) return; // already paused
    if (pauseHandler->pauseScreen && pauseHandler->pauseScreen->activeSelf()) return;
    pauseHandler->PauseBtnClicked();
}

} // namespace game
