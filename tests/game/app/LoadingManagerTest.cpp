/*
 * Drives the loading scenes frame by frame and checks which scene follows, when, and whether the
 * loading screen appears. SceneToLoad decides the path: the main menu opens after two seconds,
 * GamePlay and GameComplete ask for an interstitial at that point and open two seconds later, and
 * other names load asynchronously behind the screen and its bar. open() enters a loading scene and
 * run() moves time on in tenths of a second, so the checks sit just before and just after each
 * change.
 */
#include "game/app/AppTestFixture.h"

#include "engine/ui/Slider.h"
#include "game/app/AdPacing.h"

using engine::Prefs;

namespace {

// Used for both StartupLoading and Loading, so any difference between them follows from the
// scene's name. The loading screen starts inactive, which lets the tests see it being switched on.
constexpr const char* loadingYaml = R"(
objects:
  - name: Canvas
    children:
      - name: LoadingScreen
        active: false
        children:
          - name: Bar
            components: [{ type: Slider }]
  - name: Loader
    components:
      - type: LoadingManager
        loadingScreen: /Canvas/LoadingScreen
        slider: /Canvas/LoadingScreen/Bar
)";

struct AdsRecorder : game::AdPacing {
    std::vector<std::string> calls;
    void CallAds(game::Ads_Preset) override { calls.push_back("CallAds"); }
    void SetBannerNativesPreset(game::Ads_Preset) override { calls.push_back("Preset"); }
    // Keeps the flag in the text, so a request made with instant set would not match the plain
    // "Interstitial" the test expects.
    void CallPexaInterstitialAd(bool instant) override { calls.push_back(instant ? "Interstitial now" : "Interstitial"); }
};

class LoadingManagerTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        // Each possible target gets a file with one plain object and no loading manager, so the
        // world stays in the scene it reaches.
        for (const char* scene : {"MainMenu", "Garage", "LevelSelection", "GamePlay", "GameComplete"})
            write(std::string("scenes/") + scene + ".yaml", std::string("objects:\n  - name: ") + scene + "Root\n");
        write("scenes/StartupLoading.yaml", loadingYaml);
        write("scenes/Loading.yaml", loadingYaml);
    }
    void TearDown() override {
        // The lookup outlives a single test, and the lambda set there refers to a recorder local
        // to that test.
        game::AdPacing::setLookup(nullptr);
        AppTestFixture::TearDown();
    }
    void open(const std::string& scene) {
        world->loadScene(scene);
        // A requested load takes effect in the next frame, so the name can only be checked after
        // it.
        frames(1);
        ASSERT_EQ(world->activeSceneName(), scene);
    }
    // Real seconds in frames of a tenth of a second.
    void run(float s) { frames(static_cast<int>(s * 10.0f + 0.5f), 0.1f); }
};

TEST_F(LoadingManagerTest, AFreshStartOpensTheMainMenuTwoSecondsLaterWithoutTheLoadingScreen) {
    open("StartupLoading");
    EXPECT_EQ(Prefs::getString("SceneToLoad"), "MainMenu");
    // Becomes 19 frames: 1.9 * 10 + 0.5 is 19.5, cut to 19. The three frames further down carry
    // the clock past two seconds.
    run(1.9f);
    EXPECT_EQ(world->activeSceneName(), "StartupLoading");
    EXPECT_FALSE(at("/Canvas/LoadingScreen").activeSelf());
    run(0.3f);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

TEST_F(LoadingManagerTest, TheStartUpSceneOpensTheMainMenuWhateverWasStored) {
    Prefs::setString("SceneToLoad", "Garage");
    open("StartupLoading");
    EXPECT_EQ(Prefs::getString("SceneToLoad"), "MainMenu");
    run(2.3f);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

TEST_F(LoadingManagerTest, WithoutAStoredSceneTheLoadingSceneOpensTheMainMenu) {
    open("Loading");
    // The fallback to the main menu is not stored here, whereas the start-up scene writes MainMenu
    // to the key.
    EXPECT_FALSE(Prefs::hasKey("SceneToLoad"));
    run(2.3f);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

TEST_F(LoadingManagerTest, OtherScenesLoadAsynchronouslyBehindTheLoadingScreenAndItsBar) {
    Prefs::setString("SceneToLoad", "Garage");
    open("Loading");
    std::vector<float> bar;
    at("/Canvas/LoadingScreen/Bar").getComponent<engine::Slider>()->onValueChanged.addListener(
        [&](const float& v) { bar.push_back(v); });
    run(1.9f);
    EXPECT_FALSE(at("/Canvas/LoadingScreen").activeSelf());
    // One more frame reaches two seconds: the loading screen is up, but the scene has not changed
    // yet.
    run(0.1f);
    ASSERT_EQ(world->activeSceneName(), "Loading");
    EXPECT_TRUE(at("/Canvas/LoadingScreen").activeSelf());
    // The test fixes no exact length for the load. It allows up to ten frames and stops as soon as
    // the scene changes.
    for (int i = 0; i < 10 && world->activeSceneName() == "Loading"; ++i) frames(1, 0.1f);
    EXPECT_EQ(world->activeSceneName(), "Garage");
    ASSERT_FALSE(bar.empty());
    // Each value must be larger than the one before, so a bar that repeats a value or moves back
    // fails. The loop starts at 1 to have a predecessor.
    for (std::size_t i = 1; i < bar.size(); ++i) EXPECT_GT(bar[i], bar[i - 1]);
    for (float v : bar) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

struct RequestCase {
    const char* target;
};

class LoadingWithInterstitial : public LoadingManagerTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(LoadingWithInterstitial, RequestsAPacedInterstitialAtTwoSecondsAndLoadsTwoSecondsLater) {
    AdsRecorder ads;
    game::AdPacing::setLookup([&] { return &ads; });
    Prefs::setString("SceneToLoad", GetParam().target);
    open("Loading");
    run(1.9f);
    EXPECT_TRUE(ads.calls.empty());
    run(0.2f);
    // The whole list is compared, so a second request, CallAds or a preset change would fail as
    // well.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"Interstitial"}));
    EXPECT_FALSE(at("/Canvas/LoadingScreen").activeSelf());
    // Brings the time run to 3.9 seconds, and the next step to 4.3, so the change of scene is
    // caught between the two.
    run(1.8f);
    EXPECT_EQ(world->activeSceneName(), "Loading");
    run(0.4f);
    EXPECT_EQ(world->activeSceneName(), GetParam().target);
}

// The target doubles as the test's name, so a scene name added here must suit GoogleTest's naming
// rules.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingWithInterstitial,
                         ::testing::Values(RequestCase{"GamePlay"}, RequestCase{"GameComplete"}),
                         [](const auto& info) { return std::string(info.param.target); });

// No lookup is set, so the same four-second wait has to end without any answer from an ad handler.
TEST_F(LoadingManagerTest, WithoutAnAdHandlerTheGameplaySceneStillOpensAfterFourSeconds) {
    Prefs::setString("SceneToLoad", "GamePlay");
    open("Loading");
    run(3.9f);
    EXPECT_EQ(world->activeSceneName(), "Loading");
    run(0.4f);
    EXPECT_EQ(world->activeSceneName(), "GamePlay");
}

TEST_F(LoadingManagerTest, SceneNamesAreComparedExactly) {
    write("scenes/mainmenu.yaml", "objects: []\n");
    Prefs::setString("SceneToLoad", "mainmenu");
    open("Loading");
    // Just past the moment when the exact name MainMenu would already have been opened.
    run(2.1f);
    // Not the main menu's name: the asynchronous branch, behind the loading screen.
    EXPECT_EQ(world->activeSceneName(), "Loading");
    EXPECT_TRUE(at("/Canvas/LoadingScreen").activeSelf());
}

} // namespace
