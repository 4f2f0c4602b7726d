/*
 * Checks that pausing, leaving a level and the back key's exit dialog change game speed, volume
 * and scene together, and undo it again. Each test opens a scene holding the handlers, presses
 * buttons by calling their methods, and reads the results from engine globals, preferences and the
 * log. Ads and analytics are reached through lookups, which tests point at recorders when they
 * care about the calls. A press that leaves the scene writes SceneToLoad at once, while the
 * Loading scene is looked for only after a frame.
 */
#include "game/app/AppTestFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/app/AdPacing.h"
#include "game/app/AnalyticsPoster.h"
#include "game/app/ExitDialogButtonHandler.h"
#include "game/app/GameBackHandler.h"
#include "game/app/GamePlayButtonHandler.h"

#include <string>
#include <vector>

using engine::Prefs;
using game::ExitDialogButtonHandler;
using game::GameBackHandler;
using game::GamePlayButtonHandler;

namespace {

// Writes each call down as text with the preset's number, so that one comparison covers which
// calls came, with what argument and in what order.
struct AdsRecorder : game::AdPacing {
    std::vector<std::string> calls;
    void CallAds(game::Ads_Preset p) override { calls.push_back("CallAds " + std::to_string(int(p))); }
    void SetBannerNativesPreset(game::Ads_Preset p) override { calls.push_back("Preset " + std::to_string(int(p))); }
    void CallPexaInterstitialAd(bool) override { calls.push_back("Interstitial"); }
};

struct PostRecorder : game::AnalyticsPoster {
    std::vector<std::string> posts;
    void PostEvent(game::GameEvent e, int value, game::EventParameter p) override {
        posts.push_back(std::to_string(int(e)) + " " + std::to_string(value) + " " + std::to_string(int(p)));
    }
};

// A scene with the pause screen, the back key and its exit dialog template.
class PauseAndExitTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        write("scenes/Loading.yaml", "objects: []\n");
        write("templates/Exit.yaml", R"(
name: Exit
components:
  - { type: ExitDialogButtonHandler, mainText: /Exit/Question }
children:
  - { name: Question, components: [{ type: Text }] }
)");
        engine::Platform::setCurrent(&platform);
    }
    void TearDown() override {
        engine::Platform::setCurrent(nullptr);
        // The tests' lookups capture recorders that live in the test body, so none may stay set
        // for the next test.
        game::AdPacing::setLookup(nullptr);
        game::AnalyticsPoster::setLookup(nullptr);
        AppTestFixture::TearDown();
    }
    // The optional text continues the GamePlayButtonHandler entry, which is why that component has
    // to come last in the YAML. Without it the pauseScreen field is not set and the scene has no
    // Pause object either.
    void open(const std::string& scene, bool withPauseScreen = true) {
        openScene(scene, std::string(R"(
objects:
  - name: Managers
    components:
      - type: SoundManager
      - { type: GameBackHandler, exitDialogTemplate: templates/Exit.yaml }
      - type: GamePlayButtonHandler
)") + (withPauseScreen ? "        pauseScreen: /Pause\n  - { name: Pause, active: false }\n" : ""));
        pause = at("/Managers").getComponent<GamePlayButtonHandler>();
    }
    // Opens the exit dialog as the back key does; its question is set before the next frame.
    ExitDialogButtonHandler& openDialog() {
        GameBackHandler::Instance->showBackDialog();
        frames(1);
        // Dereferences exitDialog unchecked, so this helper is only for scenes whose handler still
        // has its template.
        return *GameBackHandler::Instance->exitDialog->getComponent<ExitDialogButtonHandler>();
    }
    std::string question(ExitDialogButtonHandler& d) { return d.mainText->text(); }

    engine::Platform platform;
    // Belongs to the scene opened last; each open() replaces it, and it must not be used once
    // another scene has loaded.
    GamePlayButtonHandler* pause = nullptr;
};

TEST_F(PauseAndExitTest, PauseAndResumeSwitchTimeVolumeAndTheAdPreset) {
    open("GamePlay");
    AdsRecorder ads;
    game::AdPacing::setLookup([&] { return &ads; });
    pause->PauseBtnClicked();
    EXPECT_TRUE(at("/Pause").activeSelf());
    // Paused time runs at a hundredth of normal speed; it does not stand still.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    pause->ResumeBtnClicked();
    EXPECT_FALSE(at("/Pause").activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    // Pause and resume together make exactly these two calls, in this order; a further call of
    // either kind would fail the comparison.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"CallAds 1", "Preset 0"}));
}

TEST_F(PauseAndExitTest, AMissingPauseScreenIsReportedAndThePauseStillHappens) {
    open("GamePlay", false);
    pause->PauseBtnClicked();
    EXPECT_TRUE(logged("Pause Screen Missing!!!"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
}

TEST_F(PauseAndExitTest, HomeAndRestartLeaveAtFullSpeedAndPostTheStoredLevel) {
    PostRecorder poster;
    struct Case {
        void (GamePlayButtonHandler::*press)();
        const char* target;
        const char* post; // HomeBtn = 8, RetryBtn = 6; parameter Click = 1
    };
    for (const Case& c : {Case{&GamePlayButtonHandler::BackToHomeBtnClicked, "MainMenu", "8 6 1"},
                          Case{&GamePlayButtonHandler::RestartBtnClicked, "GamePlay", "6 6 1"}}) {
        Prefs::setInt("SelectedLevel", 6);
        open("GamePlay");
        pause->PauseBtnClicked();
        // Set only after the pause and removed right after the press, so the recorder sees what
        // leaving posts and nothing from opening or pausing.
        game::AnalyticsPoster::setLookup([&] { return &poster; });
        (pause->*c.press)();
        game::AnalyticsPoster::setLookup(nullptr);
        EXPECT_EQ(Prefs::getString("SceneToLoad"), c.target);
        // The press has to undo the pause itself: speed and volume are engine-wide, and
        // ResumeBtnClicked is never called here.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
        // Event, value and parameter: "8 6 1" is HomeBtn, the stored level 6 and Click. Both
        // rounds share the recorder, so the newest entry is the one that belongs to this press.
        EXPECT_EQ(poster.posts.back(), c.post);
        frames(1);
        EXPECT_EQ(world->activeSceneName(), "Loading");
    }
}

TEST_F(PauseAndExitTest, InTheMainMenuYesQuitsTheApp) {
    open("MainMenu");
    ExitDialogButtonHandler& dialog = openDialog();
    EXPECT_EQ(question(dialog), "Are You Sure You Want To Exit?");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    dialog.ExitYesPressed();
    EXPECT_TRUE(logged("Quitting Application"));
    EXPECT_TRUE(platform.quitRequested());
    // Quitting leaves no scene to load: the key must be absent, which reading it as a string would
    // not tell apart from an empty value.
    EXPECT_FALSE(Prefs::hasKey("SceneToLoad"));
}

TEST_F(PauseAndExitTest, ElsewhereYesGoesToTheMainMenuAndNoClosesTheDialog) {
    open("Garage");
    ExitDialogButtonHandler& no = openDialog();
    EXPECT_EQ(question(no), "Are You Sure You Want To Move To Main Menu?");
    no.ExitNoPressed();
    frames(1);
    // Both the flag and the reference must be reset, as the test opens a second dialog from the
    // same handler next.
    EXPECT_FALSE(GameBackHandler::Instance->isDialogOpen);
    EXPECT_FALSE(GameBackHandler::Instance->exitDialog);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // The reference `no` belongs to the closed dialog, so the Yes button is pressed on a newly
    // opened one.
    openDialog().ExitYesPressed();
    EXPECT_FALSE(platform.quitRequested());
    EXPECT_EQ(Prefs::getString("SceneToLoad"), "MainMenu");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Loading");
}

TEST_F(PauseAndExitTest, WithoutADialogTemplateTheBackKeyReportsAndDoesNotPause) {
    open("Garage");
    GameBackHandler::Instance->exitDialogTemplate.reset();
    GameBackHandler::Instance->showBackDialog();
    EXPECT_TRUE(logged("no exit dialog template is set"));
    EXPECT_FALSE(GameBackHandler::Instance->isDialogOpen);
    // Speed must stay normal here: the dialog's buttons are what restore it, and without a dialog
    // there would be none to press.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
