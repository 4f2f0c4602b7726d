/*
 * Checks the level selection scene: which level buttons are open, how a chosen level or free mode
 * is stored, and how the scene is left. open() builds the scene's YAML with the wanted number of
 * buttons, loads it and picks up the two managers through their static Instance. LevelManager
 * fills levelsArray from the chosen layout, and the tests read the locks from those slots;
 * SelectionScreensManager covers the panels, free mode and the ways out. Preferences that decide
 * the locks are stored before open(), since the buttons are already set when it returns.
 */
#include "game/app/AppTestFixture.h"

#include "engine/ui/Button.h"
#include "game/app/AnalyticsPoster.h"
#include "game/app/LevelManager.h"
#include "game/app/SelectionScreensManager.h"

using engine::Prefs;
using game::LevelManager;
using game::SelectionScreensManager;

namespace {

// A level button with its lock overlay as the second child.
constexpr const char* buttonTemplate = R"(
name: LevelButton
components:
  - type: Button
children:
  - name: Label
  - name: Lock
)";

class LevelSelectionTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        write("templates/LevelButton.yaml", buttonTemplate);
        // The scene has no loading manager, so the world stays on Loading and the tests can see
        // that it was reached.
        write("scenes/Loading.yaml", "objects:\n  - name: LoadingScreen\n");
    }
    // A selection scene with `simple` buttons in the simple layout and `scroll` in the scroll view.
    void open(const std::string& layout, int simple, int scroll, const std::string& extra = "") {
        std::string yaml = "objects:\n  - name: Sound\n    components: [{ type: SoundManager }]\n";
        // Appends one parent and its buttons. The leading spaces are YAML structure, so they must
        // fit the two-space list the text begins with.
        auto buttons = [&](const std::string& parent, int count) {
            yaml += "  - name: " + parent + "\n";
            // With no buttons the children key is left out altogether, instead of standing there
            // without a list.
            if (count == 0) return;
            yaml += "    children:\n";
            for (int i = 0; i < count; ++i)
                yaml += "      - { template: templates/LevelButton.yaml, name: Level" + std::to_string(i) + " }\n";
        };
        buttons("Simple", simple);
        yaml += "  - name: ScrollView\n    children:\n";
        yaml += "      - name: Content\n";
        // Content sits deeper than Simple, so its buttons need four more spaces and cannot go
        // through the lambda above.
        if (scroll > 0) {
            yaml += "        children:\n";
            for (int i = 0; i < scroll; ++i)
                yaml += "          - { template: templates/LevelButton.yaml, name: Level" + std::to_string(i) + " }\n";
        }
        // LevelManager is given the parents of both layouts, and the layout name inserted below
        // decides which one it uses. Paths start with a slash and name objects from the scene's
        // root.
        yaml += R"(  - name: Notice
    active: false
  - name: LevelsPanel
  - name: ModesPanel
    active: false
  - name: Screens
    components:
      - type: SelectionScreensManager
        noticeScreen: /Notice
        levelSelectionPanel: /LevelsPanel
        gameModePanel: /ModesPanel
  - name: Levels
    components:
      - type: LevelManager
        levelSelectionType: )" + layout + R"(
        simpleButtonsParent: /Simple
        scrollViewButtonsParent: /ScrollView/Content
        scrollView: /ScrollView
)" + extra;
        openScene("LevelSelection", yaml);
        levels = LevelManager::Instance.get();
        screens = SelectionScreensManager::Instance.get();
        // GoogleTest's ASSERT macros need a function that returns void, so open() hands the
        // managers over through members.
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(screens, nullptr);
    }
    // Gives one flag per slot of levelsArray. An empty slot counts as false and is not
    // dereferenced.
    std::vector<bool> interactable() {
        std::vector<bool> out;
        for (const auto& b : levels->levelsArray) out.push_back(b && b->getComponent<engine::Button>()->interactable());
        return out;
    }
    // Index 1 is Lock only because the template lists Label first, so that order has to stay. An
    // empty slot reads as false, the same as a button without its lock.
    std::vector<bool> lockShown() {
        std::vector<bool> out;
        for (const auto& b : levels->levelsArray) out.push_back(b && b->children()[1]->activeSelf());
        return out;
    }
    // Neither pointer is owned here, and both are null until open() has run.
    LevelManager* levels = nullptr;
    SelectionScreensManager* screens = nullptr;
};

struct LockCase {
    const char* label;
    int unlocked; // -1: absent
    // Counted from Level0, so 4 means Level0 to Level3.
    int openButtons;
};

class LevelLocks : public LevelSelectionTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelLocks, ButtonsAboveTheUnlockedCountAreLocked) {
    const LockCase& c = GetParam();
    if (c.unlocked >= 0) Prefs::setInt("UnlockedLevelsCount", c.unlocked);
    open("SimpleButtons", 9, 0);
    EXPECT_EQ(Prefs::getInt("TotalLevels", -1), 9);
    // The local name open hides the fixture's method from here on. The two lists are exact
    // opposites: a button is either usable or shows its lock.
    std::vector<bool> open(9), locked(9);
    for (int i = 0; i < 9; ++i) {
        open[i] = i < c.openButtons;
        locked[i] = !open[i];
    }
    EXPECT_EQ(interactable(), open);
    EXPECT_EQ(lockShown(), locked);
}

// One more button is open than the stored count, up to the nine there are: 3 gives 4, 8 gives 9,
// and 9 and 40 still give 9. An absent key acts like 0 and opens the first.
INSTANTIATE_TEST_SUITE_P(Cases, LevelLocks,
                         ::testing::Values(LockCase{"freshInstall", -1, 1}, LockCase{"zero", 0, 1},
                                           LockCase{"threeCompleted", 3, 4}, LockCase{"lastUnlocked", 8, 9},
                                           LockCase{"allCompleted", 9, 9}, LockCase{"beyondTheButtons", 40, 9}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LevelSelectionTest, TheScrollViewLayoutUsesItsOwnButtonsAndHidesTheSimpleOnes) {
    Prefs::setInt("UnlockedLevelsCount", 1);
    // The layouts get different numbers of buttons, so a size and total of 5 can only come from
    // the scroll view.
    open("ScrollViewButtons", 3, 5);
    EXPECT_EQ(levels->levelsArray.size(), 5u);
    // Compared by address, because both layouts have a button called Level0.
    EXPECT_EQ(levels->levelsArray[0].get(), &at("/ScrollView/Content/Level0"));
    EXPECT_EQ(Prefs::getInt("TotalLevels", -1), 5);
    EXPECT_TRUE(at("/ScrollView").activeSelf());
    EXPECT_FALSE(at("/Simple").activeSelf());
    EXPECT_EQ(interactable(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(LevelSelectionTest, TheSimpleLayoutHidesTheScrollView) {
    open("SimpleButtons", 2, 2);
    EXPECT_TRUE(at("/Simple").activeSelf());
    EXPECT_FALSE(at("/ScrollView").activeSelf());
    // Both layouts hold two buttons here, so the size would not tell them apart; the address does.
    EXPECT_EQ(levels->levelsArray[1].get(), &at("/Simple/Level1"));
}

TEST_F(LevelSelectionTest, AnInactiveButtonLeavesAnEmptySlotThatIsStillCounted) {
    open("SimpleButtons", 3, 0);
    at("/Simple/Level1").setActive(false);
    levels->start(); // as if the scene had opened with it inactive
    ASSERT_EQ(levels->levelsArray.size(), 3u);
    // Level2 moves up into slot 1, so from a skipped button onwards a slot's index no longer
    // matches the number in the button's name.
    EXPECT_EQ(levels->levelsArray[1].get(), &at("/Simple/Level2"));
    EXPECT_FALSE(levels->levelsArray[2]);
    EXPECT_EQ(Prefs::getInt("TotalLevels", -1), 3);
}

TEST_F(LevelSelectionTest, OpeningTheSelectionResetsTheChosenLevelAndFreeMode) {
    // Both keys start at values other than 0, so the zeros below must have been written while the
    // scene opened.
    Prefs::setInt("SelectedLevel", 4);
    Prefs::setInt("FreeMode", 1);
    open("SimpleButtons", 9, 0);
    EXPECT_EQ(Prefs::getInt("SelectedLevel", -1), 0);
    EXPECT_EQ(Prefs::getInt("FreeMode", -1), 0);
}

// Turns each post into its three numbers, "event value parameter", so that a whole sequence can be
// compared at once.
struct PostRecorder : game::AnalyticsPoster {
    std::vector<std::string> posts;
    void PostEvent(game::GameEvent e, int value, game::EventParameter p) override {
        posts.push_back(std::to_string(int(e)) + " " + std::to_string(value) + " " + std::to_string(int(p)));
    }
};

TEST_F(LevelSelectionTest, ChoosingALevelStoresItAndOpensTheGameplayThroughTheLoadingScene) {
    Prefs::setInt("UnlockedLevelsCount", 9);
    open("SimpleButtons", 9, 0);
    PostRecorder poster;
    game::AnalyticsPoster::setLookup([&] { return &poster; });
    levels->selectLevel(3);
    // The lookup returns the address of a local recorder, so it is cleared before that goes out of
    // scope.
    game::AnalyticsPoster::setLookup(nullptr);
    EXPECT_EQ(Prefs::getInt("SelectedLevel", -1), 3);
    EXPECT_EQ(Prefs::getString("SceneToLoad"), "GamePlay");
    EXPECT_EQ(poster.posts, (std::vector<std::string>{"1 3 2"})); // LevelSelect, Select
    EXPECT_EQ(world->activeSceneName(), "LevelSelection"); // the load takes effect next frame
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Loading");
}

struct GateCase {
    const char* label;
    int unlocked; // -1: absent
    int threshold;
    bool starts;
};

class FreeModeGate : public LevelSelectionTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(FreeModeGate, OpensOnceEnoughLevelsAreCompleted) {
    const GateCase& c = GetParam();
    if (c.unlocked >= 0) Prefs::setInt("UnlockedLevelsCount", c.unlocked);
    open("SimpleButtons", 9, 0);
    // Changed on the live component after the scene has opened; startFreeMode() goes by the value
    // it finds when called.
    screens->levelToUnlockForFreeMode = c.threshold;
    screens->startFreeMode();
    // The notice can be checked at once, while a change of scene needs the frame below.
    EXPECT_EQ(at("/Notice").activeSelf(), !c.starts);
    frames(1);
    // A refused start keeps the 0 written when the selection opened. The fallback -1 would give
    // away a missing key.
    EXPECT_EQ(Prefs::getInt("FreeMode", -1), c.starts ? 1 : 0);
    EXPECT_EQ(Prefs::hasKey("SceneToLoad"), c.starts);
    EXPECT_EQ(world->activeSceneName(), c.starts ? "Loading" : "LevelSelection");
    if (c.starts) {
        EXPECT_EQ(Prefs::getString("SceneToLoad"), "GamePlay");
    }
}

// The threshold itself is enough: 5 of 5 starts and 4 of 5 does not. An absent count acts as 0,
// which still meets a threshold of 0.
INSTANTIATE_TEST_SUITE_P(Cases, FreeModeGate,
                         ::testing::Values(GateCase{"absent", -1, 5, false}, GateCase{"fourOfFive", 4, 5, false},
                                           GateCase{"fiveOfFive", 5, 5, true}, GateCase{"nineOfFive", 9, 5, true},
                                           GateCase{"zeroThreshold", -1, 0, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LevelSelectionTest, PanelsAndTheNoticeSwitch) {
    open("SimpleButtons", 1, 0);
    screens->showGameModePanel();
    EXPECT_TRUE(at("/ModesPanel").activeSelf());
    EXPECT_FALSE(at("/LevelsPanel").activeSelf());
    screens->showLevelSelectionPanel();
    EXPECT_FALSE(at("/ModesPanel").activeSelf());
    EXPECT_TRUE(at("/LevelsPanel").activeSelf());
    // Switched on by hand, so the OK button is tested without going through the free mode check.
    at("/Notice").setActive(true);
    screens->NoticeOkButton();
    EXPECT_FALSE(at("/Notice").activeSelf());
}

struct BackCase {
    const char* label;
    // Holds the button's method, so all the ways out share one test body and differ only in the
    // name they store.
    void (SelectionScreensManager::*press)();
    const char* target;
};

class SelectionBack : public LevelSelectionTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(SelectionBack, WritesTheTargetAndLoadsTheLoadingScene) {
    open("SimpleButtons", 1, 0);
    (screens->*GetParam().press)();
    EXPECT_EQ(Prefs::getString("SceneToLoad"), GetParam().target);
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Loading");
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionBack,
                         ::testing::Values(BackCase{"mainMenu", &SelectionScreensManager::backToMainMenu, "MainMenu"},
                                           BackCase{"garage", &SelectionScreensManager::backToGarage, "Garage"},
                                           BackCase{"gamePlay", &SelectionScreensManager::startGamePlay, "GamePlay"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
