#pragma once

#include "engine/data/Describe.h"

namespace game {

// A stand-in for the handlers of the garage and the result scene until those screens are built:
// shows which outcome the game manager recorded and offers the way home (and to the level
// selection). It goes when the screens get their own handlers.
class StandInScreen : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> levelCompleteScreen; // optional
    engine::Ref<engine::SceneObject> levelFailedScreen;   // optional

    static void describe(engine::TypeBuilder<StandInScreen>& t);

    // Once before the first frame: the screen of the recorded outcome.
    void start() override;

    // Click; back to full speed; the main menu (or the level selection) through the loading scene.
    void BackToHomeBtnClicked();
    void LevelSelectionBtnClicked();
};

} // namespace game
