#pragma once

#include "engine/data/Describe.h"
#include "game/app/PrefsConstants.h"

namespace game {

// The result scene: shows the success or the failure screen of the level that just ended (the
// game manager's recorded outcome) with its sound, counts it toward the rate-us prompt, and
// offers next level, restart and home through the loading scene. The scene opens at the paused
// time scale the level end left; every button restores the resumed one.
class GameCompleteButtonHandler : public engine::Behaviour {
public:
    // "TotalLevels" when absent.
    static constexpr int defaultTotalLevels = PrefsConstants::TOTAL_LEVELS_FOR_RESULT_SCREEN.defaultValue;

    int totalLevels = defaultTotalLevels; // read from "TotalLevels" on creation
    engine::Ref<engine::SceneObject> levelCompleteScreen;
    engine::Ref<engine::SceneObject> levelFailedScreen;

    static void describe(engine::TypeBuilder<GameCompleteButtonHandler>& t);

    // On creation.
    void awake() override;
    // Once before the first frame: the outcome's screen, count and sound.
    void start() override;

    // The level after the one played, clamped to the last one: after the last level it replays it.
    void NextLevelBtnClicked();
    void BackToHomeBtnClicked();
    void RestartBtnClicked();

    // The level "next" stores after `selectedLevel` with `totalLevels` levels.
    static int nextLevelAfter(int selectedLevel, int totalLevels);
};

} // namespace game
