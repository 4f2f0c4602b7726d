#pragma once

#include "engine/data/Describe.h"

namespace game {

// The level selection's panels and scene changes: gameplay, free mode, back to the main menu or
// the garage, and the notice shown while free mode is locked.
class SelectionScreensManager : public engine::Behaviour {
public:
    static inline engine::Ref<SelectionScreensManager> Instance;

    // "UnlockedLevelsCount" must reach this before free mode opens.
    int levelToUnlockForFreeMode = 5;
    engine::Ref<engine::SceneObject> noticeScreen;
    engine::Ref<engine::SceneObject> levelSelectionPanel;
    engine::Ref<engine::SceneObject> gameModePanel;

    static void describe(engine::TypeBuilder<SelectionScreensManager>& t);

    // On creation.
    void awake() override;
    // Once before the first frame: a visit starts with level 0 chosen and free mode off.
    void start() override;

    void startGamePlay();
    void startFreeMode();
    void backToMainMenu();
    void backToGarage();
    void showLevelSelectionPanel();
    void showGameModePanel();
    void NoticeOkButton();
};

} // namespace game
