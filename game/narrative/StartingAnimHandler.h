#pragma once

#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"

#include <string>
#include <string_view>

namespace game {

// The level's intro animation: shown at the level start with the gameplay interface hidden; the
// skip button is offered once the intro has been seen to its end on this device.
class StartingAnimHandler : public engine::Behaviour {
public:
    // Suffix of the preference key that records a completed intro ("FirstTimeUse" + this).
    static constexpr std::string_view STARTING_ANIM = "StartinAnim";
    // Seconds the black-out needs to turn the screen black before a skipped intro ends.
    static constexpr float skipBlackOutSeconds = 2.0f;

    bool isToShowAnim = false;
    engine::Ref<engine::SceneObject> startingAnimation;
    engine::Ref<engine::SceneObject> skipBtn;
    engine::AuthoredEvent onCompleteAnim;

    static void describe(engine::TypeBuilder<StartingAnimHandler>& t);
    // "FirstTimeUse" followed by "StartinAnim".
    static std::string completedKey();

    // Once before the first frame.
    void start() override;

    // The skip button: black the screen out, then end the intro.
    void skipBtnPressed();
    // End of the intro, from the animation's last event or after a skip.
    void onAnimComplete();

private:
    engine::Routine skipRoutine();
};

} // namespace game
