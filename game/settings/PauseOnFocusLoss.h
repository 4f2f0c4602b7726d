#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

namespace game {

class GamePlayButtonHandler;

// Opens the pause screen when the game's window loses focus during play, as the pause button
// would (the same pause: time scale, mute and ads follow its rules), when the player's
// "pauseOnFocusLoss" setting is on. A game already paused (the pause screen, a dialog, the
// objective screen, a level's end) is left as it is; focus coming back resumes nothing.
class PauseOnFocusLoss : public engine::Behaviour {
public:
    engine::Ref<GamePlayButtonHandler> pauseHandler;

    static void describe(engine::TypeBuilder<PauseOnFocusLoss>& t);

    void onApplicationFocus(bool focused) override;
};

} // namespace game
