#pragma once

#include "engine/data/Describe.h"

#include <string>

namespace game {

// The gameplay scene's pause screen: pausing slows the game to the paused time scale and mutes
// everything heard; resume, restart and home leave it. Restart and home go through the loading
// scene at full speed and with the sound back on.
class GamePlayButtonHandler : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> pauseScreen;

    static void describe(engine::TypeBuilder<GamePlayButtonHandler>& t);

    void PauseBtnClicked();
    void ResumeBtnClicked();
    void BackToHomeBtnClicked();
    void RestartBtnClicked();

private:
    void showPauseScreen(bool show);
    void leaveLevelFor(const std::string& sceneName);
};

} // namespace game
