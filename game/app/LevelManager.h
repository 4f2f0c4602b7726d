#pragma once

#include "engine/data/Describe.h"
#include "game/app/LevelSelectionType.h"

#include <vector>

namespace game {

// The level buttons of the level selection: level n can be chosen once "UnlockedLevelsCount" is at
// least n. Each button carries a Button, and its second child is its lock overlay.
class LevelManager : public engine::Behaviour {
public:
    static inline engine::Ref<LevelManager> Instance;

    LevelSelectionType levelSelectionType = LevelSelectionType::SimpleButtons;
    engine::Ref<engine::SceneObject> simpleButtonsParent;
    engine::Ref<engine::SceneObject> scrollViewButtonsParent;
    engine::Ref<engine::SceneObject> scrollView;
    // The level buttons in child order; index = level number.
    std::vector<engine::Ref<engine::SceneObject>> levelsArray;

    static void describe(engine::TypeBuilder<LevelManager>& t);

    // On creation.
    void awake() override;
    // Once before the first frame: picks the layout, stores "TotalLevels", sets the locks.
    void start() override;

    void selectLevel(int selectedLevel);
    void manageUiLock();
};

} // namespace game
