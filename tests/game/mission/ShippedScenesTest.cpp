/*
 * Loads the level selection and gameplay scenes from the assets folder and checks that both
 * describe the same nine levels. One test presses the buttons of two layouts and reads the chosen
 * index back from Prefs; the other walks the level entries held by GameManager after the scene has
 * run a frame. Counts are asserted before the loops index by them, since a mismatch would
 * otherwise read past the end of a child list.
 */
#include "support/GameFixture.h"

#include "engine/ui/Button.h"
#include "game/app/LevelManager.h"
#include "game/mission/GameManager.h"

#include <set>

using engine::Prefs;

namespace {

// The shipped scenes hold together: the gameplay scene has a level entry for every level button,
// and every button starts its own level.
class ShippedScenesTest : public testing_support::GameFixture {
protected:
    ShippedScenesTest() { root = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets"; }
    // A failing ASSERT here returns from this helper only, so the calling test goes on after it.
    void open(const std::string& scene) {
        world->loadScene(scene);
        frames(1);
        ASSERT_EQ(world->activeSceneName(), scene);
    }
};

TEST_F(ShippedScenesTest, EveryLevelButtonOfBothLayoutsSelectsItsOwnLevel) {
    Prefs::setInt("UnlockedLevelsCount", 9);
    open("LevelSelection");
    // The test never writes this key itself, so the fallback of -1 makes the check below fail if
    // opening the scene did not store a count.
    const int totalLevels = Prefs::getInt("TotalLevels", -1);
    EXPECT_EQ(totalLevels, 9);
    for (const char* parent : {"/Canvas/LevelSelectionPanel/SimpleButtons", "/Canvas/LevelSelectionPanel/ScrollView/Viewport/Content"}) {
        const engine::SceneObject* buttons = world->activeScene()->find(parent);
        ASSERT_NE(buttons, nullptr) << parent;
        ASSERT_EQ(static_cast<int>(buttons->children().size()), totalLevels) << parent;
        for (int i = 0; i < totalLevels; ++i) {
            const auto& button = buttons->children()[i];
            ASSERT_GE(button->children().size(), 2u) << "the lock overlay is the second child";
            EXPECT_EQ(button->children()[1]->name(), "Lock");
            // Clears the last choice first: a leftover 0 would otherwise let button 0 pass without
            // storing anything.
            Prefs::setInt("SelectedLevel", -1);
            button->getComponent<engine::Button>()->onClick.invoke();
            EXPECT_EQ(Prefs::getInt("SelectedLevel", -1), i) << parent << " button " << i;
        }
    }
}

TEST_F(ShippedScenesTest, TheGameplaySceneHasOneCompleteEntryPerLevelButton) {
    open("GamePlay");
    const game::GameManager* manager = game::GameManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->levelInfo.size(), 9u);
    EXPECT_FLOAT_EQ(manager->levelInfo[0].levelTimeInMinutes, 1.5f);
    std::set<const engine::SceneObject*> parents;
    for (std::size_t i = 0; i < manager->levelInfo.size(); ++i) {
        const game::LevelInfo& level = manager->levelInfo[i];
        ASSERT_TRUE(level.parentLevelObject) << "level " << i;
        ASSERT_TRUE(level.playerPosition) << "level " << i;
        // Inserting a pointer that is already in the set gives false, which is how two levels with
        // the same parent object are caught.
        EXPECT_TRUE(parents.insert(level.parentLevelObject.get()).second) << "level " << i << " shares its subtree";
        EXPECT_TRUE(level.playerPosition->isChildOf(level.parentLevelObject->transform())) << "level " << i;
        EXPECT_GT(level.levelTimeInMinutes, 0.0f) << "level " << i;
        EXPECT_FALSE(level.objectiveInfo.objectiveText.empty()) << "level " << i;
    }
    EXPECT_TRUE(manager->freeMode.parentLevelObject);
    EXPECT_TRUE(manager->freeMode.playerPosition);
    EXPECT_FALSE(capture->contains("has no entry"));
}

} // namespace
