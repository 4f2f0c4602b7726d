/*
 * Runs the tutorial overlay, the notice dialog and the code keypad inside one scene written as
 * text, and checks what a player would see or press. The scene's buttons and event lists call a
 * recorder component, so tests can compare what ran and in which order. A test opens the scene,
 * drives a handler through its shared instance, then looks objects up by path, so the paths in the
 * scene text and in the tests must change together. Tutorial completion and the lock's code are
 * read back from preferences, so saved state has to be in place before the scene opens.
 */
#include "tests/game/narrative/NarrativeFixture.h"
#include "support/AssetFolderFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/app/PrefsConstants.h"
#include "game/audio/SoundsHandler.h"
#include "game/narrative/CodeGeneratorHandler.h"
#include "game/narrative/HelpHandler.h"
#include "game/narrative/NoticeScreensHandler.h"
#include "game/narrative/UserInputHandler.h"

#include <set>

using namespace engine;
using game::HelpHandler;

namespace {

// Counts what the real buttons and the steps did, in order.
class Tally : public Behaviour {
public:
    // Kept in call order across all sources, so a test can tell that a button's own action ran
    // before the tutorial step it finished.
    std::vector<std::string> calls;
    void mark(std::string what) { calls.push_back(std::move(what)); }
    // Registers the method under the text name that the scene uses in `call: Tally.mark`; renaming
    // one without the other breaks the link between them.
    static void describe(TypeBuilder<Tally>& t) { t.method("mark", &Tally::mark); }
};

// A gameplay canvas with two real buttons (Fire nested two holders deep), the tutorial overlay,
// the notice dialog and the keypad with its reveal panel and its click.
constexpr const char* interfaceScene = R"(
objects:
  - name: Tally
    components: [{ type: Tally }]
  - name: Canvas
    components: [{ type: RectTransform }, { type: Canvas }]
    children:
      - name: Controls
        components: [{ type: RectTransform, anchorMin: [1, 0], anchorMax: [1, 0], anchoredPosition: [-200, 150], sizeDelta: [300, 300] }]
        children:
          - name: Pad
            components: [{ type: RectTransform, anchorMin: [0.5, 0.5], anchorMax: [0.5, 0.5], anchoredPosition: [40, -20], sizeDelta: [200, 200] }]
            children:
              - name: Fire
                components:
                  - { type: RectTransform, anchoredPosition: [10, 5], sizeDelta: [90, 90] }
                  - { type: Image }
                  - type: Button
                    onClick: [{ target: /Tally, call: Tally.mark, arg: fire }]
      - name: Jump
        components:
          - { type: RectTransform, anchoredPosition: [300, 100], sizeDelta: [80, 80] }
          - type: Button
            onClick: [{ target: /Tally, call: Tally.mark, arg: jump }]
      - name: Overlay
        active: false
        components: [{ type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] }, { type: Image, color: "#000000A0" }]
        children:
          - name: Second
            components: [{ type: RectTransform }]
            children:
              - name: First
                components: [{ type: RectTransform }]
      - name: Notice
        active: false
        children:
          - name: Message
            components: [{ type: Text }]
          - name: Shop
            children:
              - name: Label
                components: [{ type: Text }]
      - name: Keypad
        active: false
        children:
          - name: Field
            components: [{ type: InputField }]
          - name: Submit
            components: [{ type: Button }]
          - name: Reveal
            components: [{ type: Button }]
      - name: CodePanel
        active: false
        children:
          - name: CodeText
            components: [{ type: Text }]
  - name: Help
    components:
      - type: HelpHandler
        grandParent: /Canvas/Overlay
        firstParent: /Canvas/Overlay/Second/First
        secondParent: /Canvas/Overlay/Second
        tutorialBtnsSequence:
          - btn: /Canvas/Controls/Pad/Fire
            isToCopySecondParentRect: true
            isToPressMore: true
            pressCount: 3
            isToPopUp: true
            onReach: [{ target: /Tally, call: Tally.mark, arg: step0 }]
          - btn: /Canvas/Jump
            isToBreakAfterPress: true
            onReach: [{ target: /Tally, call: Tally.mark, arg: step1 }]
          - btn: /Canvas/Controls/Pad/Fire
            isToCopySecondParentRect: true
            isToPressMore: true
            pressCount: 2
            onReach: [{ target: /Tally, call: Tally.mark, arg: step2 }]
        onTutorialComplete: [{ target: /Tally, call: Tally.mark, arg: done }]
  - name: Notices
    components:
      - type: NoticeScreensHandler
        noticeScreenDialog: /Canvas/Notice
        directingFuncBtn: /Canvas/Notice/Shop
        noticeScreenText: /Canvas/Notice/Message
        noticeDetails:
          - { noticeReason: Not_Sufficient_Cash, noticeText: "Not enough coins.", isDirectingBtn: true, directingBtnText: "Shop" }
  - name: Sounds
    components:
      - { type: AudioSource, playOnAwake: false }
      - type: SoundsHandler
        audioSource: /Sounds
        soundsDetails: [{ audio_Type: Multi_Media_Btn, audioClip: audio/Beep.yaml }]
  - name: Code
    components: [{ type: CodeGeneratorHandler, codeImage: /Canvas/CodePanel, codeText: /Canvas/CodePanel/CodeText }]
  - name: KeypadLogic
    components:
      - type: UserInputHandler
        inputScreen: /Canvas/Keypad
        submitBtn: /Canvas/Keypad/Submit
        inputField: /Canvas/Keypad/Field
        showPinBtn: /Canvas/Keypad/Reveal
        afterCorrectAns: [{ target: /Tally, call: Tally.mark, arg: open }]
)";

// Adds an asset folder to the narrative fixture, because the scene refers to a sound clip by file
// path. Opening the scene is left to each test, so preferences can be set first.
class NarrativeInterface : public testing_support::AssetFolderOver<narrative_test::NarrativeFixture> {
protected:
    NarrativeInterface() : AssetFolderOver({"scenes", "audio"}) {}
    void SetUp() override {
        // The base set-up comes first. The component type and the clip must both exist before
        // open() runs, since the scene text names them.
        AssetFolderOver::SetUp();
        TypeRegistry::instance().add<Tally>();
        write("audio/Beep.yaml", "length: 0.05\ntone: { frequency: 1000 }\n");
    }
    void open() { runScene(interfaceScene); }
    // Returns a reference into the live component, so it needs an open scene and shows later calls
    // too.
    const std::vector<std::string>& calls() { return world->findPath("/Tally")->getComponent<Tally>()->calls; }
    // Fetched afresh on each use, because a finished step replaces the copy; null before the
    // tutorial starts and after it ends.
    SceneObject* clone() { return HelpHandler::Instance->btnClone.get(); }
    // Presses the copy as a player would, then runs one frame so the expectations see the state
    // after it. A failed ASSERT here leaves this helper but not the test that called it.
    void pressClone() {
        ASSERT_NE(clone(), nullptr);
        ASSERT_TRUE(clone()->getComponentInChildren<Button>()->press());
        world->step(1.0f / 60.0f);
    }
    // The cast is unchecked, so the object must have a RectTransform. Both rectangles of a
    // comparison are worked out for the same 1280x720 screen.
    ScreenRect screenRectOf(SceneObject& o) { return static_cast<RectTransform&>(o.transform()).screenRect({1280, 720}); }
};

// Walks the three authored steps: Fire pressed three times, Jump once, then Fire twice.
TEST_F(NarrativeInterface, TheTutorialCopiesEachButtonOntoItsOwnPlaceAndRunsOnce) {
    open();
    HelpHandler& help = *HelpHandler::Instance;
    EXPECT_FALSE(help.IsTutorialCompleted());
    help.startTutorial();
    SceneObject& overlay = *world->findPath("/Canvas/Overlay");
    EXPECT_TRUE(overlay.activeSelf());
    SceneObject& fire = *world->findPath("/Canvas/Controls/Pad/Fire");
    ASSERT_NE(clone(), nullptr);
    // The first step sets isToCopySecondParentRect, and its copy hangs under the inner holder. The
    // Jump step does not set it, and its copy is expected directly under the overlay further down.
    EXPECT_EQ(clone()->transform().parent(), &world->findPath("/Canvas/Overlay/Second/First")->transform());
    const ScreenRect real = screenRectOf(fire), copy = screenRectOf(*clone());
    // Screen rectangles are compared, not local offsets: Fire's own offset is (10, 5), but its
    // parents add (40, -20) from a centre anchor and (-200, 150) from the bottom right corner.
    // Copying the local values alone under another parent would miss the place.
    EXPECT_NEAR(copy.x, real.x, 1e-3);
    EXPECT_NEAR(copy.y, real.y, 1e-3);
    EXPECT_NEAR(copy.width, real.width, 1e-3);
    EXPECT_NEAR(copy.height, real.height, 1e-3);

    // Three presses finish the first step; each also fires as the real button would.
    pressClone();
    pressClone();
    // Two of the three required presses leave the step where it is.
    EXPECT_EQ(help.tutorialIndex, 0);
    pressClone();
    // The step's onReach event comes after the third press has fired the button's own action, and
    // it runs once, not per press.
    EXPECT_EQ(calls(), (std::vector<std::string>{"fire", "fire", "fire", "step0"}));
    EXPECT_EQ(help.tutorialIndex, 1);
    // The press count restarts at 1, not 0, when a new step begins.
    EXPECT_EQ(help.currentPressCount, 1);
    EXPECT_EQ(clone()->transform().parent(), &overlay.transform());

    // The jump step breaks after its press: the overlay hides with the next copy already made.
    pressClone();
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_EQ(help.tutorialIndex, 2);
    ASSERT_NE(clone(), nullptr);
    // The copy carries the name of the button it was made from, with nothing added, which tells
    // the test which step is waiting.
    EXPECT_EQ(clone()->name(), "Fire");
    help.resumeTutorial();
    EXPECT_TRUE(overlay.activeInHierarchy());
    EXPECT_TRUE(clone()->activeInHierarchy());

    // A later step needing more presses counts them the same way.
    pressClone();
    // This step asks for two presses, so the first one must not advance it.
    EXPECT_EQ(help.tutorialIndex, 2);
    pressClone();
    EXPECT_EQ(calls().back(), "done");
    // The record still holds the entries of the earlier steps, so just the last four are compared.
    // Taking begin and end from two calls works because calls() returns a reference to the same
    // vector; a copy would give iterators of two different vectors.
    EXPECT_EQ((std::vector<std::string>(calls().end() - 4, calls().end())),
              (std::vector<std::string>{"fire", "fire", "step2", "done"}));
    // This saved value is what keeps a later startTutorial() from showing anything.
    EXPECT_EQ(Prefs::get(game::PrefsConstants::HELP_COMPLETED), 1);
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_EQ(clone(), nullptr);
    // The Jump copy was a direct child of the overlay, so one left behind would raise this count
    // to 2.
    EXPECT_EQ(overlay.transform().childCount(), 1); // only the holders are left
    EXPECT_TRUE(logged("Tutorial Completed"));

    // Never again.
    help.startTutorial();
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_EQ(clone(), nullptr);
}

TEST_F(NarrativeInterface, TheCopyPulsesFromOneToTheLimitInTwentyFramesAndBack) {
    open();
    HelpHandler::Instance->startTutorial();
    std::vector<float> scales;
    for (int i = 0; i < 40; ++i) {
        world->step(1.0f / 60.0f);
        scales.push_back(clone()->transform().localScale().x);
    }
    // The scale moves by 0.01 a frame and index i holds the value after i + 1 frames: index 18 is
    // 1 + 19 * 0.01 = 1.19, index 19 reaches 1.2, index 20 is one step down again, and index 39 is
    // back at 1.
    EXPECT_NEAR(scales[18], 1.19f, 1e-4);
    EXPECT_NEAR(scales[19], 1.2f, 1e-4);
    EXPECT_NEAR(scales[20], 1.19f, 1e-4);
    EXPECT_NEAR(scales[39], 1.0f, 1e-4);
    // After the 40th frame the direction has flipped back, so the next frame would grow the copy
    // again.
    EXPECT_FALSE(HelpHandler::Instance->limitReached);
}

TEST_F(NarrativeInterface, ACompletedTutorialShowsNothing) {
    // Set before the scene opens, so the handler finds the tutorial already completed from its
    // first frame.
    Prefs::set(game::PrefsConstants::HELP_COMPLETED, 1);
    open();
    HelpHandler::Instance->startTutorial();
    EXPECT_FALSE(world->findPath("/Canvas/Overlay")->activeSelf());
    EXPECT_EQ(clone(), nullptr);
}

TEST_F(NarrativeInterface, ANoticeShowsItsTextAndItsSecondButtonOnlyWhenItsDetailsSaySo) {
    open();
    auto& notices = *game::NoticeScreensHandler::Instance;
    notices.showNoticeDialog(game::Notice_Reason::Not_Sufficient_Cash);
    EXPECT_TRUE(world->findPath("/Canvas/Notice")->activeSelf());
    EXPECT_EQ(world->findPath("/Canvas/Notice/Message")->getComponent<Text>()->text(), "Not enough coins.");
    EXPECT_TRUE(world->findPath("/Canvas/Notice/Shop")->activeSelf());
    EXPECT_EQ(world->findPath("/Canvas/Notice/Shop/Label")->getComponent<Text>()->text(), "Shop");

    // Changes the live handler's details and shows the same notice again without closing it. The
    // button is still visible from the first call, so the second has to hide it rather than merely
    // leave it alone.
    notices.noticeDetails[0].isDirectingBtn = false;
    notices.showNoticeDialog(game::Notice_Reason::Not_Sufficient_Cash);
    EXPECT_FALSE(world->findPath("/Canvas/Notice/Shop")->activeSelf());
    notices.closeDialog();
    EXPECT_FALSE(world->findPath("/Canvas/Notice")->activeSelf());
}

// Opens the scene during set-up and keeps plain pointers into it. The scene owns those objects, so
// the pointers are good for as long as it stays loaded.
class NarrativeKeypad : public NarrativeInterface {
protected:
    void SetUp() override {
        NarrativeInterface::SetUp();
        open();
        keypad = &*game::UserInputHandler::Instance;
        submit = world->findPath("/Canvas/Keypad/Submit")->getComponent<Button>();
        field = world->findPath("/Canvas/Keypad/Field")->getComponent<InputField>();
        // The source is authored with playOnAwake off, so it stays silent until the keypad clicks.
        clicks = &*game::SoundsHandler::Instance->audioSource;
    }
    // Reads the code from preferences rather than from the generator, so the tests work with the
    // value that was saved.
    std::string stored() { return Prefs::get(game::CodeGeneratorHandler::codeKey(game::Code_Type::Safe_Lock)); }
    // Feeds one character per call, as single key presses would, so the handler updates the submit
    // button after each digit.
    void type(const std::string& digits) {
        for (char c : digits) keypad->inputData(std::string(1, c));
    }
    // Whether the keypad click was (re)started since the last call.
    bool clicked() {
        // A source that plays at time zero has been started but not yet advanced, so no frame may
        // run between the key press and this check. Stopping it afterwards makes the next call
        // answer for new clicks alone.
        const bool was = clicks->isPlaying() && clicks->time() == 0.0f;
        clicks->stop();
        return was;
    }
    game::UserInputHandler* keypad = nullptr;
    Button* submit = nullptr;
    InputField* field = nullptr;
    AudioSource* clicks = nullptr;
};

TEST_F(NarrativeKeypad, CodesAreFourDigitsFromOneThousandToNineNineNineNine) {
    auto& generator = *game::CodeGeneratorHandler::Instance;
    EXPECT_EQ(game::CodeGeneratorHandler::codeKey(game::Code_Type::Safe_Lock).name, "CodeSafe_Lock");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        generator.generateCode();
        const std::string code = stored();
        // Four characters without a leading zero give the range from 1000 to 9999. ASSERT ends the
        // test at the first bad code instead of repeating the failure for each draw.
        ASSERT_EQ(code.size(), 4u) << code;
        ASSERT_NE(code[0], '0');
        ASSERT_EQ(generator.code, code);
        seen.insert(code);
    }
    // 2000 even draws from 9000 possible codes give about 1790 different ones, since some repeat.
    // The bound of 1500 leaves wide room for chance but still catches a generator that is stuck or
    // has a narrow range.
    EXPECT_GT(seen.size(), 1500u); // drawn, not fixed
}

TEST_F(NarrativeKeypad, SubmitIsPressableFromTheFourthDigitAndBackSpaceTakesThatBack) {
    keypad->setInputScreen(true);
    EXPECT_TRUE(world->findPath("/Canvas/Keypad")->activeSelf());
    EXPECT_FALSE(submit->interactable());
    type("123");
    EXPECT_FALSE(submit->interactable());
    type("4");
    EXPECT_TRUE(submit->interactable());
    EXPECT_TRUE(clicked());
    keypad->removeLastChar();
    EXPECT_EQ(field->text(), "123");
    EXPECT_FALSE(submit->interactable());
    EXPECT_TRUE(clicked());
    // Back-space on nothing still clicks.
    keypad->resetData(true);
    // resetData(true) clicks as well; checking it here also stops that sound, so the next check
    // hears the back-space alone.
    EXPECT_TRUE(clicked());
    keypad->removeLastChar();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(clicked());
}

TEST_F(NarrativeKeypad, AWrongOrOverlongEntryClearsAndKeepsTheKeypadOpen) {
    keypad->setInputScreen(true);
    const std::string code = stored();
    type(code + "1");
    // Five digits still leave the button pressable: there is a lower bound of four, and the extra
    // digit is left for submitAns() to reject.
    EXPECT_TRUE(submit->interactable());
    keypad->submitAns();
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(submit->interactable());
    EXPECT_TRUE(world->findPath("/Canvas/Keypad")->activeSelf());
    // Picks an entry that cannot equal the code: 2222 if the code happens to be 1111, otherwise
    // 1111.
    type(code == "1111" ? "2222" : "1111");
    keypad->submitAns();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(calls().empty());
}

TEST_F(NarrativeKeypad, OnlyACodeRevealedAfterOpeningOpensTheLock) {
    keypad->showPin();
    const std::string before = world->findPath("/Canvas/CodePanel/CodeText")->getComponent<Text>()->text();
    EXPECT_EQ(before, "Code : " + stored());
    EXPECT_TRUE(world->findPath("/Canvas/CodePanel")->activeSelf());
    keypad->setInputScreen(true); // a fresh code
    const std::string code = stored();
    // A fresh draw can repeat the old code, about once in 9000 times. The old code would then be
    // correct, so the wrong-entry check is left out.
    if (before != "Code : " + code) {
        // "Code : " is seven characters long, so cutting them off leaves the digits.
        type(before.substr(7));
        keypad->submitAns();
        EXPECT_TRUE(calls().empty());
    }
    // The code was read before the failed attempt and before this reveal, and it must still open
    // the lock, so neither of them may draw a new one.
    keypad->showPin();
    type(code);
    keypad->submitAns();
    EXPECT_EQ(calls(), (std::vector<std::string>{"open"}));
    EXPECT_FALSE(world->findPath("/Canvas/Keypad")->activeSelf());
    EXPECT_FALSE(world->findPath("/Canvas/Keypad/Reveal")->activeSelf());
    EXPECT_NE(stored(), ""); // closing drew yet another code
}

} // namespace
