/*
 * Checks how a Platform object vets what it is asked to do: links to open, file names for screen
 * captures, and frame and screen settings, along with the static helpers that start xdg-open and
 * parse reachability names. The fixture installs a link opener that just records its argument and
 * a capture sink on the shared Console, so a test can compare the returned value with what was
 * started and what was logged. Two tests call the real xdg-open launcher instead; they change
 * environment variables of the whole process and put them back before finishing.
 */
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// SetUp and TearDown must stay paired: the sink list and the stderr switch belong to Console, not
// to this object, so they would outlive the test and affect the next one.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Console::setStderrEnabled(false);
        capture = std::make_shared<CaptureSink>();
        Console::addSink(capture);
        // Recording instead of launching keeps browsers from starting. Returning true makes
        // Platform treat the link as opened, which the openedLinks() checks depend on.
        platform.setLinkOpener([this](const std::string& url) {
            started.push_back(url);
            return true;
        });
        platform.setCaptureFolder(dir / "captures");
        std::filesystem::create_directories(dir / "captures");
    }
    void TearDown() override {
        Console::removeSink(capture);
        Console::setStderrEnabled(true);
    }
    std::shared_ptr<CaptureSink> capture;
    Platform platform;
    std::vector<std::string> started;
    TempDirectory dir;
};

TEST_F(PlatformTest, OnlyHttpsAndStoreLinksAreOpened) {
    struct Case {
        const char* url;
        bool opened;
        const char* reason;
    };
    const Case cases[] = {
        {"https://example.com/page?x=1&y=2", true, ""},
        {"HTTPS://Example.com", true, ""},
        {"market://details?id=com.ridgeline.game", true, ""},
        {"http://example.com", false, "not http:"},
        {"file:///etc/passwd", false, "not file:"},
        {"javascript:alert(1)", false, "not javascript:"},
        {"example.com", false, "no scheme"},
        {"https:", false, "needs a host"},
        {"https://", false, "needs a host"},
        {"https:///etc/passwd", false, "needs a host"},
        {"market:", false, "needs the page"},
        {"https://example.com/a b", false, "spaces or control"},
        {"https://example.com/\n--help", false, "spaces or control"},
        {"", false, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The sink and the list are emptied for each case, so the checks below see just this
        // link's effects. Platform's own list is left to grow over the whole loop.
        capture->clear();
        started.clear();
        EXPECT_EQ(platform.openLink(c.url), c.opened);
        if (c.opened) {
            // Exactly one start with the text unchanged: a link that passes is not normalized, so
            // even the upper-case scheme reaches the opener as written.
            EXPECT_THAT(started, ElementsAre(c.url));
        } else {
            EXPECT_TRUE(started.empty());
            // ASSERT rather than EXPECT, because the lines below index messages()[0] and must not
            // run on an empty list.
            ASSERT_EQ(capture->messages().size(), 1u);
            EXPECT_EQ(capture->messages()[0].level, LogLevel::Warning);
            EXPECT_THAT(capture->messages()[0].text, HasSubstr(std::string("'") + c.url + "'"));
            EXPECT_THAT(capture->messages()[0].text, HasSubstr(c.reason));
        }
    }
    // Three of the cases are accepted, and the refused ones must leave no entry here.
    EXPECT_EQ(platform.openedLinks().size(), 3u);
}

TEST_F(PlatformTest, TheStorePageIsAddressedByThePackageIdentifier) {
    platform.setPackageIdentifier("com.example.ridge");
    EXPECT_EQ(platform.storePageLink(), "market://details?id=com.example.ridge");
    // The link that Platform builds has to pass its own scheme check, so a change to either side
    // that breaks the pair shows up here.
    EXPECT_TRUE(platform.openLink(platform.storePageLink()));
}

TEST_F(PlatformTest, AnOpenerThatFailsIsReportedNotCountedAsOpened) {
    // Replaces the recording opener from SetUp. The link itself is valid, so the false result can
    // come only from the opener.
    platform.setLinkOpener([](const std::string&) { return false; });
    EXPECT_FALSE(platform.openLink("https://example.com"));
    EXPECT_TRUE(capture->contains("Could not open link 'https://example.com'"));
    EXPECT_TRUE(platform.openedLinks().empty());
}

// The real opener: a stand-in xdg-open on PATH records its arguments. Shell syntax in the link
// must arrive as one plain argument and never run.
TEST_F(PlatformTest, XdgOpenGetsTheLinkAsOneArgumentWithoutAShell) {
    const auto bin = dir / "bin";
    std::filesystem::create_directories(bin);
    const auto record = dir / "args.txt";
    {
        std::ofstream script(bin / "xdg-open");
        // printf repeats its format for each argument, so one argument gives "1|<link>|" and a
        // split link would give a higher count. Writing to a .tmp name and then moving it means
        // the record appears under its final name only when complete, so the polling loop cannot
        // read half of it.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record.string() << ".tmp'\nmv '" << record.string()
               << ".tmp' '" << record.string() << "'\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string keepDisplay = oldDisplay ? oldDisplay : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    ::setenv("DISPLAY", ":99", 1);
    // If a shell ever parsed this, $(touch ...) would create the file "pwned", which the last
    // check looks for.
    const std::string url = "https://example.com/?q=$(touch " + (dir / "pwned").string() + ")&x=`id`;exit";
    const bool launched = Platform::launchWithXdgOpen(url);
    ::setenv("PATH", oldPath.c_str(), 1);
    // The environment is restored before the ASSERT, since a failing ASSERT leaves the function at
    // once and would skip it.
    if (oldDisplay) ::setenv("DISPLAY", keepDisplay.c_str(), 1);
    else ::unsetenv("DISPLAY");
    ASSERT_TRUE(launched);

    // The opener runs detached; wait for its record.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(PlatformTest, WithoutADisplayXdgOpenIsNotStarted) {
    // Both variables have to be cleared, as a Wayland session may have no DISPLAY and an X11
    // session no WAYLAND_DISPLAY.
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string keep = oldDisplay ? oldDisplay : "";
    const char* oldWayland = std::getenv("WAYLAND_DISPLAY");
    const std::string keepWayland = oldWayland ? oldWayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(Platform::launchWithXdgOpen("https://example.com"));
    if (oldDisplay) ::setenv("DISPLAY", keep.c_str(), 1);
    if (oldWayland) ::setenv("WAYLAND_DISPLAY", keepWayland.c_str(), 1);
    EXPECT_TRUE(capture->contains("No display"));
}

TEST_F(PlatformTest, CapturesStayInsideTheCaptureFolder) {
    // Resolved first because the temporary folder may itself be reached through a symbolic link;
    // the prefix check below needs both paths in resolved form.
    const auto folder = std::filesystem::weakly_canonical(dir / "captures");
    std::filesystem::create_directories(dir / "captures/sub");
    std::filesystem::create_symlink(dir.path(), dir / "captures/out");
    // Links that point nowhere yet: writing through them would create their targets.
    std::filesystem::create_symlink(dir / "elsewhere.png", dir / "captures/dangling.png");
    std::filesystem::create_symlink(dir / "captures/sub/later.png", dir / "captures/dangling-inside.png");
    // A relative link target counts from the folder holding the link: captures/sub plus
    // ../../nowhere is "nowhere" beside captures, so sub/up/x.png lands outside.
    std::filesystem::create_symlink("../../nowhere", dir / "captures/sub/up");
    struct Case {
        const char* name;
        bool accepted;
    };
    // What counts is where the path ends up, not how it is spelled: "sub/../b.png" stays in
    // captures and is accepted, while "sub/../../x.png" climbs one level too far.
    // "dangling-inside.png" passes because its missing target is still under captures.
    const Case cases[] = {
        {"Image 7.png", true},  {"sub/a.png", true},       {"sub/../b.png", true},
        {"", false},            {"../x.png", false},        {"sub/../../x.png", false},
        {"/tmp/x.png", false},  {"out/escaped.png", false}, {".", false},
        {"sub/", false},        {"dangling.png", false},    {"dangling-inside.png", true},
        {"sub/up/x.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto path = platform.resolveCapturePath(c.name, &why);
        EXPECT_EQ(path.has_value(), c.accepted) << why;
        // rfind with position 0 tests for a prefix: it returns 0 only if the path starts with the
        // folder.
        if (path) EXPECT_EQ(path->parent_path().string().rfind(folder.string(), 0), 0u) << path->string();
        else EXPECT_FALSE(why.empty());
    }
}

TEST_F(PlatformTest, CaptureRequestsAreQueuedForTheFrontEndAndBadOnesRefused) {
    EXPECT_TRUE(platform.requestScreenCapture("Image 1.png", 4));
    EXPECT_FALSE(platform.requestScreenCapture("../Image 2.png", 1));
    EXPECT_FALSE(platform.requestScreenCapture("Image 3.png", 0));
    // One above the limit; together with the 0 above it probes both ends of the allowed size
    // factors.
    EXPECT_FALSE(platform.requestScreenCapture("Image 4.png", Platform::maxCaptureSizeFactor + 1));
    // One message per refused request; the accepted one adds none.
    EXPECT_EQ(capture->count("Screen capture"), 3);
    const auto requests = platform.takeCaptureRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file.filename(), "Image 1.png");
    EXPECT_EQ(requests[0].sizeFactor, 4);
    // Taking the requests also empties the queue, so the same capture is not handed out twice.
    EXPECT_FALSE(platform.hasCaptureRequests());
}

TEST_F(PlatformTest, ReachabilityIsReadFromItsShortAndLongNames) {
    struct Case {
        const char* text;
        bool ok;
        NetworkReachability value;
    };
    const Case cases[] = {
        {"none", true, NetworkReachability::NotReachable},
        {"carrier", true, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"Local", true, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"ReachableViaCarrierDataNetwork", true, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"wifi", false, NetworkReachability::NotReachable},
        {"", false, NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Refused texts expect this starting value again, so a failed parse must not leave some
        // other reachability behind.
        NetworkReachability r = NetworkReachability::NotReachable;
        EXPECT_EQ(Platform::parseReachability(c.text, r), c.ok);
        EXPECT_EQ(r, c.value);
    }
}

// Out-of-range values are replaced rather than refused: a frame rate of 0 becomes -1, a negative
// sync count becomes 0, and both screen sides are raised to at least 1.
TEST_F(PlatformTest, FramePacingAndScreenValuesAreKeptSane) {
    platform.setTargetFrameRate(0);
    EXPECT_EQ(platform.targetFrameRate(), -1);
    platform.setTargetFrameRate(15);
    EXPECT_EQ(platform.targetFrameRate(), 15);
    platform.setVSyncCount(-2);
    EXPECT_EQ(platform.vSyncCount(), 0);
    platform.setScreenSize(0, -5);
    EXPECT_EQ(platform.screenWidth(), 1);
    EXPECT_EQ(platform.screenHeight(), 1);
}

} // namespace
