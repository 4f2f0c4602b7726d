/*
 * Checks what the player gets when a link cannot be opened: a dialog that offers the address for
 * copying. The fixture installs its own Platform, whose opener answers with the member opens and
 * whose clipboard writer fills desktopClipboard. openLink() is static and is handed no dialog, so
 * the scene holding the notice is opened before a test calls it.
 */
#include "game/app/AppTestFixture.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/app/LinkNotice.h"

using game::LinkNotice;

namespace {

// A scene with the notice (dialog, address text, copied note) and a platform whose opener
// answers as each case says.
class LinkNoticeTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        // The lambda captures this and reads opens on each call, so a test can change the answer
        // without setting a new opener.
        platform.setLinkOpener([this](const std::string&) { return opens; });
        platform.setClipboardWriter([this](const std::string& text) { desktopClipboard = text; });
        engine::Platform::setCurrent(&platform);
        openScene("Menu", "objects:\n"
                          "  - name: Notice\n"
                          "    components:\n"
                          "      - { type: LinkNotice, noticeDialog: /Notice/Dialog, addressText: /Notice/Dialog/Address,"
                          " copiedNote: /Notice/Dialog/Copied }\n"
                          "    children:\n"
                          "      - name: Dialog\n"
                          "        active: false\n"
                          "        children:\n"
                          "          - { name: Address, components: [{ type: Text }] }\n"
                          "          - { name: Copied, components: [{ type: Text }] }\n");
    }
    void TearDown() override {
        // The current platform is a member of this fixture, so it is withdrawn before the fixture
        // is destroyed.
        engine::Platform::setCurrent(nullptr);
        AppTestFixture::TearDown();
    }
    bool shown() { return at("/Notice/Dialog").activeSelf(); }
    std::string address() { return at("/Notice/Dialog/Address").getComponent<engine::Text>()->text(); }

    engine::Platform platform;
    bool opens = false;
    std::string desktopClipboard;
};

// The return value and the dialog are separate results. An opened link gives true and no dialog,
// an https or market link that fails gives false with the dialog, and the remaining cases give
// false without it.
TEST_F(LinkNoticeTest, ALinkNothingCanOpenIsShownForCopyingAndOnlyThat) {
    struct Case {
        const char* url;
        bool opens;
        bool noticeShown;
    };
    const Case cases[] = {
        {"https://maker.example/privacy", false, true},  // no program opens links
        {"market://details?id=com.maker.ridge", false, true},
        {"https://maker.example/privacy", true, false},  // opened: nothing to show
        {"http://maker.example/privacy", false, false},  // refused as unsafe: never offered
        {"file:///etc/passwd", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Hides the dialog left by the previous case, which would otherwise still be showing where
        // none is expected.
        LinkNotice::Instance->Close();
        opens = c.opens;
        EXPECT_EQ(LinkNotice::openLink(c.url), c.opens);
        EXPECT_EQ(shown(), c.noticeShown);
        if (c.noticeShown) EXPECT_EQ(address(), c.url);
    }
}

TEST_F(LinkNoticeTest, CopyPutsTheAddressOnTheClipboardAndSaysSo) {
    // opens is still false here, so the link fails and the dialog comes up.
    LinkNotice::openLink("https://maker.example/privacy");
    EXPECT_FALSE(at("/Notice/Dialog/Copied").activeSelf());
    LinkNotice::Instance->CopyAddress();
    // The copied text arrives in two places: the platform keeps it, and the clipboard writer set
    // by the fixture receives it too.
    EXPECT_EQ(platform.clipboardText(), "https://maker.example/privacy");
    EXPECT_EQ(desktopClipboard, "https://maker.example/privacy");
    EXPECT_TRUE(at("/Notice/Dialog/Copied").activeSelf());
    LinkNotice::Instance->Close();
    EXPECT_FALSE(shown());
    // Shown again for another address, the note is gone until that one is copied.
    LinkNotice::openLink("https://store.example/dev?id=Maker");
    EXPECT_FALSE(at("/Notice/Dialog/Copied").activeSelf());
    EXPECT_EQ(address(), "https://store.example/dev?id=Maker");
}

} // namespace
