/*
 * Checks the scene shown after a level, from the recorded outcome to the scene its buttons lead
 * to. The fixture writes small YAML assets, opens the scene with the outcome held in a static of
 * GameManager, and hands back the handler whose button methods the tests call directly. Results
 * are read from preferences, the time scale, the listener volume and the active scene. A press
 * leaves the target's name in SceneToLoad while the scene that opens next is Loading, so the tests
 * check both.
 */
#include "game/app/AppTestFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/time/Time.h"
#include "game/app/GameCompleteButtonHandler.h"
#include "game/app/GameSettings.h"
#include "game/mission/GameManager.h"

#include <string>

using engine::Prefs;
using game::GameCompleteButtonHandler;
using game::GameManager;
using game::LevelCompleteStatus;

namespace {

// The result scene as the game manager leaves it: opened directly at the paused time scale.
class GameCompleteTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        // Loading has no objects here, so nothing moves the world on from it and its name can
        // still be read after a press.
        write("scenes/Loading.yaml", "objects: []\n");
        write("audio/Success.yaml", "length: 1\n");
        write("audio/Failure.yaml", "length: 1\n");
        write("resources/Game Settings.yaml",
              "type: GameSettings\nsuccessfulEventSound: audio/Success.yaml\nunsuccessfulEventSound: audio/Failure.yaml\n");
        write("templates/RateDialog.yaml", "name: RateDialog\n");
    }
    GameCompleteButtonHandler& open(LevelCompleteStatus outcome) {
        // The outcome and the slow clock are set before the scene opens, so the handler finds both
        // in place when it starts.
        GameManager::levelCompleteStatus = outcome;
        engine::Time::setTimeScale(0.01f);
        openScene("GameComplete", R"(
objects:
  - name: Managers
    components:
      - type: SoundManager
      - { type: RateUsDialog, rateUsDialogTemplate: templates/RateDialog.yaml }
      - { type: GameCompleteButtonHandler, levelCompleteScreen: /Complete, levelFailedScreen: /Failed }
  - { name: Complete, active: false }
  - { name: Failed, active: false }
)");
        frames(1); // the sounds reach the audio system at the end of a frame
        return *at("/Managers").getComponent<GameCompleteButtonHandler>();
    }
    // Joins the clip names of one-shot voices with commas and passes over voices that are not
    // one-shot or have no clip. Two sounds would give "A,B", so a match with a single name also
    // shows that no second one-shot is playing.
    std::string heard() const {
        std::string names;
        for (const auto& v : world->system<engine::AudioSystem>().voices())
            if (v.oneShot && v.clip) names += (names.empty() ? "" : ",") + v.clip->name();
        return names;
    }
};

TEST_F(GameCompleteTest, ShowsTheRecordedOutcomeWithItsSoundAndCount) {
    struct Case {
        LevelCompleteStatus outcome;
        bool complete;
        int count;
        std::string sound;
    };
    // The expected names come through GameSettings, which can supply them because SetUp has
    // already written the settings file.
    for (const Case& c : {Case{LevelCompleteStatus::Successful, true, 1, game::GameSettings::getSuccessfulEventSound()->name()},
                          Case{LevelCompleteStatus::Fail, false, -1, game::GameSettings::getUnSuccessfulEventSound()->name()}}) {
        // Removes the count stored by the previous case, so each outcome starts from an absent
        // key.
        Prefs::deleteAll();
        open(c.outcome);
        EXPECT_EQ(at("/Complete").activeSelf(), c.complete);
        EXPECT_EQ(at("/Failed").activeSelf(), !c.complete);
        // The fallback 99 fits neither case, so a count that was never written fails here too.
        EXPECT_EQ(Prefs::getInt("RateUsDialogCount", 99), c.count);
        EXPECT_EQ(heard(), c.sound);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f); // until a button is pressed
    }
}

// "next" after `selected` (-1: absent) with "TotalLevels" `total` (-1: absent).
struct NextCase {
    const char* label;
    int selected;
    int total;
    // SelectedLevel after the press; target below is the name expected in SceneToLoad.
    int stored;
    const char* target;
};

class NextLevel : public GameCompleteTest, public ::testing::WithParamInterface<NextCase> {};

// The level goes up by one but stays below the total: 3 of 9 gives 4, 8 of 9 stays 8, and 0 of 0
// stays 0. GamePlay is the target where the level is below the stored total, otherwise
// LevelSelection.
TEST_P(NextLevel, StoresTheClampedLevelAndOpensItOrTheSelection) {
    const NextCase& c = GetParam();
    // A field of -1 skips the write, so the handler meets a key that does not exist instead of one
    // holding -1.
    if (c.selected >= 0) Prefs::setInt("SelectedLevel", c.selected);
    if (c.total >= 0) Prefs::setInt("TotalLevels", c.total);
    engine::AudioListener::setVolume(0.0f); // the level ended on the pause screen
    GameCompleteButtonHandler& handler = open(LevelCompleteStatus::Successful);
    EXPECT_EQ(handler.totalLevels, c.total >= 0 ? c.total : 10);
    handler.NextLevelBtnClicked();
    EXPECT_EQ(Prefs::getInt("SelectedLevel", -1), c.stored);
    EXPECT_EQ(Prefs::getString("SceneToLoad"), c.target);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f); // "next" leaves the sound as it was
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Loading");
}

// GoogleTest builds test names from the labels, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, NextLevel,
                         ::testing::Values(NextCase{"middleLevel", 3, 9, 4, "GamePlay"},
                                           NextCase{"lastLevelReplays", 8, 9, 8, "GamePlay"},
                                           // 10 levels for the clamp, but nothing is below an absent total.
                                           NextCase{"totalAbsent", 0, -1, 1, "LevelSelection"},
                                           NextCase{"nothingSelectedYet", -1, 9, 1, "GamePlay"},
                                           NextCase{"noLevelsAtAll", 0, 0, 0, "LevelSelection"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GameCompleteTest, HomeAndRestartTurnTheSoundBackOnAtFullSpeed) {
    struct Case {
        // A pointer to member lets both buttons run through the same body.
        void (GameCompleteButtonHandler::*press)();
        const char* target;
    };
    for (const Case& c : {Case{&GameCompleteButtonHandler::BackToHomeBtnClicked, "MainMenu"},
                          Case{&GameCompleteButtonHandler::RestartBtnClicked, "GamePlay"}}) {
        // Stored again before each press to show that, unlike "next", neither button moves the
        // level.
        Prefs::setInt("SelectedLevel", 5);
        engine::AudioListener::setVolume(0.0f);
        GameCompleteButtonHandler& handler = open(LevelCompleteStatus::Fail);
        (handler.*c.press)();
        EXPECT_EQ(Prefs::getString("SceneToLoad"), c.target);
        EXPECT_EQ(Prefs::getInt("SelectedLevel"), 5);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
        frames(1);
        EXPECT_EQ(world->activeSceneName(), "Loading");
    }
}

} // namespace
