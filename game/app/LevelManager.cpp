/*
 * Sets up the level buttons and starts the chosen level. start() gathers the buttons of the layout
 * in use, stores their number and ends in manageUiLock(), which opens or locks each one from the
 * stored progress. selectLevel() goes the other way, writing the choice to the preference store
 * before the game play is started.
 */
#include "game/app/LevelManager.h"

#include "engine/data/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/app/AnalyticsPoster.h"
#include "game/app/HelperFunctions.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SelectionScreensManager.h"
#include "game/app/SoundManager.h"

namespace game {

void LevelManager::describe(engine::TypeBuilder<LevelManager>& t) {
    t.field("levelSelectionType", &LevelManager::levelSelectionType)
        .field("simpleButtonsParent", &LevelManager::simpleButtonsParent)
        .field("scrollViewButtonsParent", &LevelManager::scrollViewButtonsParent)
        .field("scrollView", &LevelManager::scrollView)
        .state("levelsArray", &LevelManager::levelsArray)
        .method("selectLevel", &LevelManager::selectLevel)
        .method("manageUiLock", &LevelManager::manageUiLock);
}

void LevelManager::awake() { Instance = this; }

void LevelManager::start() {
    if (levelSelectionType == LevelSelectionType::ScrollViewButtons) {
        // The layout in use must have its references set; those of the other layout may stay
        // empty, so only they are tested before being hidden.
        levelsArray = HelperFunctions::GetAllChildSceneObjects(*scrollViewButtonsParent, false);
        scrollView->setActive(true);
        if (simpleButtonsParent) simpleButtonsParent->setActive(false);
    } else if (levelSelectionType == LevelSelectionType::SimpleButtons) {
        levelsArray = HelperFunctions::GetAllChildSceneObjects(*simpleButtonsParent, false);
        simpleButtonsParent->setActive(true);
        if (scrollView) scrollView->setActive(false);
    }
    // An inactive button leaves an empty slot at the end, and it is counted here too.
    engine::Prefs::set(PrefsConstants::TOTAL_LEVELS, static_cast<int>(levelsArray.size()));
    manageUiLock();
}

void LevelManager::manageUiLock() {
    const int unlocked = engine::Prefs::get(PrefsConstants::UNLOCKED_LEVELS_COUNT);
    for (std::size_t i = 0; i < levelsArray.size(); ++i) {
        engine::SceneObject* button = levelsArray[i].get();
        // Skipped children left empty slots, which have no button to lock.
        if (!button) continue;
        // With 2 stored, indices 0, 1 and 2 are open and 3 is the first locked one; with 0 stored,
        // level 0 is still open.
        const bool locked = static_cast<int>(i) > unlocked;
        if (auto* b = button->getComponent<engine::Button>()) b->setInteractable(!locked);
        // The overlay is child 1, so a button with fewer than two children simply has none to
        // switch.
        if (button->children().size() > 1) button->children()[1]->setActive(locked);
    }
}

void LevelManager::selectLevel(int selectedLevel) {
    // Stored first, so the choice is already in place when startGamePlay() runs.
    engine::Prefs::set(PrefsConstants::SELECTED_LEVEL, selectedLevel);
    SoundManager::Instance->playButtonClickSound();
    SelectionScreensManager::Instance->startGamePlay();
    if (AnalyticsPoster* poster = AnalyticsPoster::instance())
        poster->PostEvent(GameEvent::LevelSelect, selectedLevel, EventParameter::Select);
}

} // namespace game
