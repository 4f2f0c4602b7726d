#pragma once

#include "engine/data/Describe.h"

namespace game {

// The main menu's buttons: the level selection, the garage and the three outward links. They play
// no sound themselves; every button already clicks.
class MainMenuButtonHandler : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<MainMenuButtonHandler>& t);

    // Outside the main menu these only write "SceneToLoad".
    void startLevelSelection();
    void startGarage();
    void moreAppsButtonPressed();
    void privacyPolicyButtonPressed();
    void rateUsButtonPressed();

private:
    static void requestFromMainMenu(const std::string& sceneName);
};

} // namespace game
