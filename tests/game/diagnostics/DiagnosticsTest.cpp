/*
 * Checks the tools that watch over the running game: the log console, canvas fitting, the
 * frame-rate limiter, sector switching, the no-internet notice and the capture tool. A Platform
 * owned by the fixture stands in for the device, so a test sets screen size, frame rate or network
 * state on it and reads back what the components changed or asked for. It has to be installed
 * before a scene opens, because components may consult it as soon as they start. Two tests load a
 * further scene to see that the first console and the first network check outlive it while the
 * newcomers go.
 */
#include "game/app/AppTestFixture.h"

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/diagnostics/ConsoleLogHandler.h"
#include "game/diagnostics/InternetCheck.h"
#include "game/diagnostics/LimitFramerate.h"
#include "game/diagnostics/PerformanceHandler.h"
#include "game/diagnostics/ScreenResolutionHandler.h"
#include "game/diagnostics/ScreenShotScript.h"
#include "game/diagnostics/WifiSignalAnimation.h"
#include "engine/input/Input.h"

#include <string>

using engine::LogLevel;
using engine::NetworkReachability;
using engine::Platform;

namespace {

class DiagnosticsTest : public testing_support::AppTestFixture {
protected:
    // The base comes first because the capture folder lies inside the directory it provides.
    void SetUp() override {
        AppTestFixture::SetUp();
        Platform::setCurrent(&platform);
        platform.setCaptureFolder(dir / "captures");
    }
    // The base is torn down while the platform is still installed, so anything it shuts down can
    // still reach it. The global pointer is then cleared before the member it points to is
    // destroyed, which would otherwise leave it dangling.
    void TearDown() override {
        AppTestFixture::TearDown();
        Platform::setCurrent(nullptr);
    }
    // Throws with the path when the component is absent, so a wrong scene text gives a readable
    // failure instead of a null reference.
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no component of the asked type at " + path);
        return *c;
    }
    Platform platform;
};

// --- the log console ---

constexpr const char* consoleScene = R"(
objects:
  - name: Console
    components: [{ type: ConsoleLogHandler, textBox: /Console/Text }]
    children:
      - name: Text
        components: [{ type: Text }]
)";

class LogConsoleTest : public DiagnosticsTest {
protected:
    // The text is cleared once the scene is open, so lines logged during loading can't mix with
    // those a test expects.
    void SetUp() override {
        DiagnosticsTest::SetUp();
        openScene("Console", consoleScene);
        console = &component<game::ConsoleLogHandler>("/Console");
        console->clearTextArea();
    }
    // Returns the raw text with its colour tags, so the tests compare the markup as well as the
    // words.
    std::string shown() { return component<engine::Text>("/Console/Text").text(); }
    game::ConsoleLogHandler* console = nullptr;
};

TEST_F(LogConsoleTest, ShowsLinesAndRedErrorsButNeverWarnings) {
    engine::Console::log("Level");
    engine::Console::warning("low fuel");
    engine::Console::error("Timer Text Missing!!!");
    EXPECT_EQ(shown(), "Level\n<color=red>Timer Text Missing!!!</color>\n");
    // Switching the log off stops new lines but keeps those already shown.
    console->toggleLogStatus(false);
    engine::Console::log("hidden");
    EXPECT_EQ(shown(), "Level\n<color=red>Timer Text Missing!!!</color>\n");
}

// An exception shows no line of its own: with stack traces on, only its trace.
TEST_F(LogConsoleTest, AnExceptionAddsOnlyItsStackTraceWhenTracesAreOn) {
    console->HandleLog("broken", "at Timer.start (/Managers)", LogLevel::Exception);
    EXPECT_EQ(shown(), "");
    console->toggleStackTrace(true);
    console->HandleLog("broken", "at Timer.start (/Managers)", LogLevel::Exception);
    // With traces on, each entry is followed by its trace and a line break. The exception gives
    // its trace and "\n" without the word "broken"; the plain line gives "ok\n" and then its empty
    // trace with "\n", which explains the two breaks at the end.
    console->HandleLog("ok", "", LogLevel::Log);
    EXPECT_EQ(shown(), "at Timer.start (/Managers)\nok\n\n");
}

// The engine reports a throwing callback with the callback as its stack trace.
TEST_F(LogConsoleTest, ACallbackThatThrowsReachesTheConsoleWithItsStackTrace) {
    console->toggleStackTrace(true);
    // The message "bad index" does not appear, as an exception shows only its trace, and that
    // names the component, the callback and the object's path.
    world->guarded(console, "update", [] { throw std::runtime_error("bad index"); });
    EXPECT_EQ(shown(), "at ConsoleLogHandler.update (/Console)\n");
}

TEST_F(LogConsoleTest, AText10050CharactersLongIsCutToItsLast8000) {
    // The text is cut only when it grows beyond 10,000 characters, and then to its last 8000. Here
    // 10,000 + 50 = 10,050 is over the limit, so 7950 of the old letters and the 50 new characters
    // remain.
    const std::string before(10000, 'a');
    component<engine::Text>("/Console/Text").setText(before);
    const std::string line = std::string(49, 'b'); // 49 + "\n" = 50 more
    console->HandleLog(line, "", LogLevel::Log);
    const std::string text = shown();
    ASSERT_EQ(text.size(), 8000u);
    EXPECT_EQ(text.substr(text.size() - 50), line + "\n");
    EXPECT_EQ(text.substr(0, 10), std::string(10, 'a'));
    // At exactly 10,000 nothing is cut.
    component<engine::Text>("/Console/Text").setText(std::string(9990, 'a'));
    // Nine characters and the line break bring 9990 to exactly 10,000, which is still allowed.
    console->HandleLog("123456789", "", LogLevel::Log);
    EXPECT_EQ(shown().size(), 10000u);
}

TEST_F(LogConsoleTest, SurvivesSceneChangesAndALaterCopyRemovesItself) {
    // The next scene contains a Console of its own. After loading, the one from the first scene
    // must be the only one left, so the pointer kept by the fixture stays valid and log lines are
    // not shown twice.
    write("scenes/Next.yaml", consoleScene);
    world->loadScene("Next");
    frames(2);
    // The argument true asks for inactive objects too, so a copy that was merely switched off
    // would still be counted.
    const auto consoles = world->findObjectsOfType<game::ConsoleLogHandler>(true);
    ASSERT_EQ(consoles.size(), 1u);
    EXPECT_EQ(consoles[0], console);
    engine::Console::log("still listening");
    EXPECT_EQ(shown(), "still listening\n");
}

// --- canvases, frame rate, sectors ---

struct AspectCase {
    // Becomes the suffix of the test's name. Such names may hold only letters, digits and
    // underscores, hence 19_5by9 for a ratio with a decimal point.
    const char* name;
    int width, height;
    float match;
};

class CanvasMatch : public DiagnosticsTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CanvasMatch, WideScreensMatchTheHeight) {
    const AspectCase& c = GetParam();
    // The size is set before the scene opens, so the Fitter finds it when it starts. The Hidden
    // canvas shows that inactive objects are fitted as well.
    platform.setScreenSize(c.width, c.height);
    openScene("Canvases", R"(
objects:
  - name: Fitter
    components: [{ type: ScreenResolutionHandler }]
  - name: Hud
    components: [{ type: Canvas }, { type: CanvasScaler, matchWidthOrHeight: 0.5 }]
  - name: Hidden
    active: false
    components: [{ type: Canvas }, { type: CanvasScaler, matchWidthOrHeight: 0.5 }]
)");
    EXPECT_FLOAT_EQ(component<engine::CanvasScaler>("/Hud").matchWidthOrHeight(), c.match);
    EXPECT_FLOAT_EQ(component<engine::CanvasScaler>("/Hidden").matchWidthOrHeight(), c.match);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasMatch,
                         ::testing::Values(AspectCase{"Phone19_5by9", 2340, 1080, 1.0f},
                                           AspectCase{"Wide16by9", 1920, 1080, 0.8f},
                                           AspectCase{"Tablet4by3", 1024, 768, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiagnosticsTest, TheLimiterHoldsFifteenFramesWithoutVSyncAndGivesTheDefaultsBack) {
    // These are the defaults the limiter has to give back, so they are set before it starts and
    // differ from the values it imposes, 15 frames and no VSync.
    platform.setVSyncCount(1);
    platform.setTargetFrameRate(60);
    openScene("Limited", "objects:\n  - name: Limiter\n    components: [{ type: LimitFramerate }]\n");
    EXPECT_EQ(platform.targetFrameRate(), 15);
    EXPECT_EQ(platform.vSyncCount(), 0);
    // The flag is read while frames run, so the old values return with the next frame and not at
    // the assignment.
    component<game::LimitFramerate>("/Limiter").limit = false;
    frames(1);
    EXPECT_EQ(platform.targetFrameRate(), 60);
    EXPECT_EQ(platform.vSyncCount(), 1);
}

TEST_F(DiagnosticsTest, SectorsSwitchByNumberAndTheLastEnteredOneLeaves) {
    openScene("Sectors", R"(
objects:
  - name: Performance
    components:
      - type: PerformanceHandler
        environmentSectors: [{ desc: village, sectorObject: /Village }, { desc: quarry, sectorObject: /Quarry }]
  - { name: Village, active: false }
  - { name: Quarry, active: false }
)");
    auto& sectors = component<game::PerformanceHandler>("/Performance");
    sectors.enteredInSector(1);
    EXPECT_TRUE(at("/Quarry").activeSelf());
    EXPECT_EQ(sectors.lastEnteredSector, 1);
    // Both sectors are now on, so the next call shows which one it leaves. Without an argument
    // that is the last entered, number 1, and Village stays active.
    sectors.sectorsSetActive(true);
    sectors.exitSector();
    EXPECT_FALSE(at("/Quarry").activeSelf());
    EXPECT_TRUE(at("/Village").activeSelf());
    sectors.exitSector(0);
    EXPECT_FALSE(at("/Village").activeSelf());
    // Numbers count from 0, so with two sectors 2 is the first one out of range.
    EXPECT_THROW(sectors.exitSector(2), std::out_of_range);
}

// --- the no-internet notice ---

TEST_F(DiagnosticsTest, LosingTheNetworkShowsOneNoticeAndTheCarriersNetworkRemovesIt) {
    write("templates/NoInternet.yaml", R"(
name: NoInternet
children:
  - name: Icon
    components:
      - { type: Image, fillAmount: 1 }
      - { type: WifiSignalAnimation, wifiSprite: /NoInternet/Icon }
)");
    const std::string scene = R"(
objects:
  - name: Internet
    components: [{ type: InternetCheck, isToCheckInternetConnection: true, noInternetDialog: templates/NoInternet.yaml }]
)";
    openScene("Menu", scene);
    auto& check = component<game::InternetCheck>("/Internet");
    EXPECT_EQ(game::InternetCheck::Instance.get(), &check);
    platform.setInternetReachability(NetworkReachability::NotReachable);
    // The network is missing in all three frames, yet one icon is found afterwards: the dialog is
    // created once and not again in each frame.
    frames(3);
    EXPECT_TRUE(check.isDialogShown);
    EXPECT_EQ(world->findObjectsOfType<game::WifiSignalAnimation>().size(), 1u);
    EXPECT_TRUE(logged("Started"));
    // The icon fills 0.03 a frame.
    const float fill = at("/NoInternet/Icon").getComponent<engine::Image>()->fillAmount();
    frames(1);
    // The difference between two frames is compared, so the test does not depend on how full the
    // icon was before.
    EXPECT_NEAR(at("/NoInternet/Icon").getComponent<engine::Image>()->fillAmount() - fill, 0.03f, 1e-5f);
    platform.setInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    frames(2);
    EXPECT_FALSE(check.isDialogShown);
    EXPECT_TRUE(world->findObjectsOfType<game::WifiSignalAnimation>(true).empty());
    // A copy in a later scene goes; the first one stays and keeps watching.
    write("scenes/Next.yaml", scene);
    // The same scene text is loaded again with its own InternetCheck. Instance must still point to
    // the first one, which other code may already be using.
    world->loadScene("Next");
    frames(2);
    ASSERT_EQ(world->findObjectsOfType<game::InternetCheck>(true).size(), 1u);
    EXPECT_EQ(game::InternetCheck::Instance.get(), &check);
}

TEST_F(DiagnosticsTest, TheSignalIconEmptiesWhenFullAndRestsHalfARealSecond) {
    write("scenes/Icon.yaml", R"(
objects:
  - name: Icon
    components: [{ type: Image }, { type: WifiSignalAnimation, wifiSprite: /Icon, fillSpeed: 0.25 }]
)");
    world->loadScene("Icon");
    engine::Time::setTimeScale(0.01f); // the game behind the notice may be paused: the rest is real time
    auto fill = [&] { return at("/Icon").getComponent<engine::Image>()->fillAmount(); };
    frames(1, 0.1f);
    EXPECT_EQ(fill(), 0.0f);
    // With a fill speed of 0.25 a frame, three frames give 0.75. The fourth step would reach 1,
    // and there the icon starts again from empty.
    frames(3, 0.1f);
    EXPECT_FLOAT_EQ(fill(), 0.75f);
    frames(1, 0.1f); // full: back to empty
    EXPECT_EQ(fill(), 0.0f);
    // Four frames are 0.4 s, still inside the rest of half a second; two more make 0.6 s and the
    // filling has resumed. In game time only 0.006 s would have passed at this scale.
    frames(4, 0.1f);
    EXPECT_EQ(fill(), 0.0f);
    frames(2, 0.1f);
    EXPECT_GT(fill(), 0.0f);
}

// --- the capture tool ---

TEST_F(DiagnosticsTest, TheFirstCaptureOnAFreshInstallIsImage1AndStoresItsNumber) {
    openScene("Photo", "objects:\n  - name: Camera\n    components: [{ type: ScreenShotScript }]\n");
    auto& tool = component<game::ScreenShotScript>("/Camera");
    // The stored number is raised first and then used for the name: with nothing stored, 0 becomes
    // 1 and the file is "Image 1.png".
    tool.TakeScreenShot();
    EXPECT_EQ(engine::Prefs::getInt("ImageName", 0), 1);
    auto requests = platform.takeCaptureRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file.filename(), "Image 1.png");
    // Both sides have to be in resolved form: the temporary directory may be reached through a
    // link, and weakly_canonical also accepts a folder that does not exist yet.
    EXPECT_EQ(requests[0].file.parent_path(), std::filesystem::weakly_canonical(dir / "captures"));
    EXPECT_EQ(requests[0].sizeFactor, 4);
    for (const char* line : {"Taking Screen Shot", "Capturing Screen Shot", "Done Screen Shot Capture"})
        EXPECT_TRUE(logged(line)) << line;
    // The numbering goes on in the next run.
    openScene("Photo2", "objects:\n  - name: Camera\n    components: [{ type: ScreenShotScript }]\n");
    // This is a new component in a new scene, so it can only know the last number from the stored
    // preference. Taking the requests earlier emptied the list, which is why one is expected here
    // and not two.
    component<game::ScreenShotScript>("/Camera").TakeScreenShot();
    requests = platform.takeCaptureRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file.filename(), "Image 2.png");
}

TEST_F(DiagnosticsTest, ReleasingFCapturesOnceAndPTogglesThePause) {
    openScene("Photo", "objects:\n  - name: Camera\n    components: [{ type: ScreenShotScript }]\n");
    // The capture belongs to the release, so the press gets a frame of its own first. The release
    // is then seen by several frames and must still give a single request.
    engine::Input::injectKey("f", true);
    frames(1);
    engine::Input::injectKey("f", false);
    frames(3, 0.05f); // physics steps in the same frames see the release too
    EXPECT_EQ(platform.takeCaptureRequests().size(), 1u);
    engine::Input::injectKey("p", true);
    frames(1);
    engine::Input::injectKey("p", false);
    frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(logged("Pause"));
    // Time is stopped here, yet the key still has to be noticed, or the pause could never be ended
    // with it. The second press and release brings the scale back to 1.
    engine::Input::injectKey("p", true);
    frames(1);
    engine::Input::injectKey("p", false);
    frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(logged("Resume"));
}

} // namespace
