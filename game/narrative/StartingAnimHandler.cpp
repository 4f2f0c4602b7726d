/*
 * Runs the level intro. With isToShowAnim set, start() shows the animation object and disables the
 * gameplay interface; onAnimComplete() undoes both, and a skip reaches it too, after the wait in
 * skipRoutine(). The preference written as 1 there is the one start() compares with 1, so an intro
 * that has ended once makes the skip button appear from the next start on.
 */
#include "game/narrative/StartingAnimHandler.h"

#include "engine/data/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SoundManager.h"
#include "game/mission/UIToggleHandler.h"
#include "game/app/BlackOutFadeInOut.h"
#include "game/narrative/CameraPositionController.h"

namespace game {

void StartingAnimHandler::describe(engine::TypeBuilder<StartingAnimHandler>& t) {
    t.field("isToShowAnim", &StartingAnimHandler::isToShowAnim)
        .field("startingAnimation", &StartingAnimHandler::startingAnimation)
        .field("skipBtn", &StartingAnimHandler::skipBtn)
        .field("onCompleteAnim", &StartingAnimHandler::onCompleteAnim)
        .method("skipBtnPressed", &StartingAnimHandler::skipBtnPressed)
        .method("onAnimComplete", &StartingAnimHandler::onAnimComplete);
}

std::string StartingAnimHandler::completedKey() {
    return PrefsConstants::FIRST_TIME_USE(STARTING_ANIM).name;
}

void StartingAnimHandler::start() {
    // With the flag off, the interface stays enabled and both objects keep the active state the
    // scene gave them.
    if (!isToShowAnim) return;
    startingAnimation->setActive(true);
    // Skipping is offered only to a player who has seen the intro to its end before.
    skipBtn->setActive(engine::Prefs::get(PrefsConstants::FIRST_TIME_USE(STARTING_ANIM)) == 1);
    UIToggleHandler::Instance->disableUI();
}

void StartingAnimHandler::skipBtnPressed() { startRoutine(skipRoutine()); }

engine::Routine StartingAnimHandler::skipRoutine() {
    BlackOutFadeInOut::Instance->fadeIn();
    SoundManager::Instance->playButtonClickSound();
    // The intro ends behind the black screen; the black-out clears it afterwards.
    co_await engine::seconds(skipBlackOutSeconds);
    onAnimComplete();
}

void StartingAnimHandler::onAnimComplete() {
    // Listeners run first, while the animation object is still active and the interface still
    // disabled.
    onCompleteAnim.invoke();
    startingAnimation->setActive(false);
    skipBtn->setActive(false);
    engine::Prefs::set(PrefsConstants::FIRST_TIME_USE(STARTING_ANIM), 1);
    CameraPositionController::Instance->turnOffCamera();
    UIToggleHandler::Instance->enableUI();
}

} // namespace game
