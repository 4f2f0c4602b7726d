/*
 * Checks which object receives a click, what can stop it and in what order a press runs its calls.
 * ui::hitTest turns a screen point into an object, ui::click sends a press to the nearest handler
 * from an object upwards, and ui::clickBlocker puts into words what stands in the way. The fixture
 * nests a button in a panel on a canvas and counts its presses, so a state set on an ancestor can
 * be seen to reach the button.
 */
#include "UiTestScene.h"
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;
using ::testing::HasSubstr;

namespace {

class ClickTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        panel = &element(*canvasObject, "Panel");
        buttonObject = &element(*panel, "Button");
        buttonObject->addComponent<Image>();
        button = &buttonObject->addComponent<Button>();
        // Reset here because rebuild() runs this set-up again on the same fixture object.
        presses = 0;
        button->onClick.addListener([this] { ++presses; });
    }
    // A fresh world and button for the next case of a table.
    void rebuild() {
        // The old world has to go before the set-up makes a new one. The test framework's own
        // final TearDown() then pairs with the last SetUp().
        TearDown();
        SetUp();
    }

public:
    // Public because the table's lambdas reach these through a ClickTest&, which protected access
    // would refuse even inside a derived test class.
    SceneObject* panel = nullptr;
    SceneObject* buttonObject = nullptr;
    Button* button = nullptr;
    int presses = 0;
};

TEST_F(ClickTest, AClickThatCannotReachTheButtonIsIgnored) {
    struct Case {
        const char* name;
        // Receives the fixture instead of capturing the button, since rebuild() replaces the
        // objects after the table is made and a captured pointer would dangle.
        std::function<void(ClickTest&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"usable", [](ClickTest&) {}, ""},
        {"not interactable", [](ClickTest& t) { t.button->setInteractable(false); }, "is not interactable"},
        {"button disabled", [](ClickTest& t) { t.button->setEnabled(false); }, "takes clicks"},
        {"parent inactive", [](ClickTest& t) { t.panel->setActive(false); }, "not active in the hierarchy"},
        {"group not interactable",
         [](ClickTest& t) { t.panel->addComponent<CanvasGroup>().setInteractable(false); }, "/Canvas/Panel' is not interactable"},
        {"group lets clicks through",
         [](ClickTest& t) { t.panel->addComponent<CanvasGroup>().setBlocksRaycasts(false); }, "lets clicks through"},
        {"canvas disabled", [](ClickTest& t) { t.canvas->setEnabled(false); }, "canvas on '/Canvas' is disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        c.spoil(*this);
        const bool usable = std::string(c.reason).empty();
        // The reason can name an object above the button: when the panel's group is not
        // interactable, the text gives /Canvas/Panel.
        EXPECT_THAT(ui::clickBlocker(*buttonObject), HasSubstr(c.reason));
        EXPECT_EQ(ui::click(*buttonObject), usable);
        EXPECT_EQ(presses, usable ? 1 : 0);
    }
}

TEST_F(ClickTest, AGroupThatIgnoresItsParentsIsNotBlockedByThem) {
    panel->addComponent<CanvasGroup>().setInteractable(false);
    // Ends the upward walk through groups at the button, so the panel's setting no longer counts.
    buttonObject->addComponent<CanvasGroup>().setIgnoreParentGroups(true);
    EXPECT_TRUE(ui::click(*buttonObject));
    EXPECT_EQ(presses, 1);
}

// A game component that reacts to clicks without being a button.
class Pulse : public Behaviour, public PointerClickHandler {
public:
    int clicks = 0;
    void onPointerClick() override { ++clicks; }
};

TEST_F(ClickTest, AClickGoesToTheNearestHandlerAtOrAboveTheObject) {
    SceneObject& label = element(*buttonObject, "Label");
    label.addComponent<Text>().setText("Play");
    // The label has text but no click handler, so the search climbs one level to the button.
    EXPECT_EQ(ui::clickTarget(label), buttonObject);
    EXPECT_TRUE(ui::click(label));
    EXPECT_EQ(presses, 1);

    SceneObject& badge = element(*canvasObject, "Badge");
    Pulse& pulse = badge.addComponent<Pulse>();
    EXPECT_TRUE(ui::click(badge));
    EXPECT_EQ(pulse.clicks, 1);
    pulse.setEnabled(false);
    // A disabled handler is passed over, and nothing above the badge takes clicks, so the click
    // finds no target.
    EXPECT_FALSE(ui::click(badge));
    EXPECT_EQ(pulse.clicks, 1);
}

TEST_F(ClickTest, HitTestFindsTheTopmostThingThatTakesClicks) {
    const Vector2 screen{800, 600};
    rectOf(*buttonObject).setSizeDelta({200, 100}); // centred: x 300..500, y 250..350
    // A label drawn over the button that does not catch clicks, and a badge with no handler
    // drawn over the button's right half, which hides it there.
    SceneObject& label = element(*buttonObject, "Label");
    label.addComponent<Text>().setRaycastTarget(false);
    // Made on the canvas after the panel, so it is drawn over everything inside the panel.
    SceneObject& cover = element(*canvasObject, "Cover");
    rectOf(cover).setAnchoredPosition({100, 0});
    rectOf(cover).setSizeDelta({200, 100}); // x 400..600
    cover.addComponent<Image>();

    EXPECT_EQ(ui::hitTest({350, 300}, screen), buttonObject);
    // Both the button and the cover contain x = 450. The cover is on top and catches the point
    // without having a handler, and the search does not go on to the button beneath.
    EXPECT_EQ(ui::hitTest({450, 300}, screen), nullptr);
    EXPECT_EQ(ui::hitTest({100, 100}, screen), nullptr);
    // The cover is still drawn, but points now pass through it.
    cover.addComponent<CanvasGroup>().setBlocksRaycasts(false);
    EXPECT_EQ(ui::hitTest({450, 300}, screen), buttonObject);
    EXPECT_TRUE(ui::clickAt({450, 300}, screen));
    EXPECT_EQ(presses, 1);
}

// Records the order of calls made by a press.
class Recorder : public Behaviour {
public:
    // Static because the scene loader creates the recorder, leaving the test no earlier chance to
    // hand it a log. It must be set before a press, as Authored() uses it without a check.
    static inline std::vector<std::string>* log = nullptr;
    void Authored(int n) { log->push_back("authored " + std::to_string(n)); }
    static void describe(TypeBuilder<Recorder>& t) { t.method("Authored", &Recorder::Authored); }
};

TEST_F(ClickTest, APressRunsTheAuthoredCallsThenTheListeners) {
    auto& registry = TypeRegistry::instance();
    registerEngineTypes(registry);
    registerUiTypes(registry);
    registry.add<Recorder>();
    // Declared before the database that reads from it, so the folder is removed only after the
    // database is gone.
    const TempDirectory root;
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the text is fully on
    // disk before the scene is loaded.
    std::ofstream(root / "scenes/Menu.yaml") << R"(
objects:
  - name: Canvas
    components: [{ type: RectTransform }, { type: Canvas }]
    children:
      - name: Play
        components:
          - { type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 0], pivot: [0.5, 0], sizeDelta: [-20, 80] }
          - { type: Image, color: "#336699", fillAmount: 2 }
          - type: Button
            onClick:
              - { target: /Log, call: Recorder.Authored, arg: 1 }
              - { target: /Log, call: Recorder.Authored, arg: 2 }
              - { target: /Canvas/Play, call: Image.setEnabled, arg: false }
  - name: Log
    components: [{ type: Recorder }]
)";
    AssetDatabase db(root.path());
    testing_support::runSceneFile(*world, db, root / "scenes/Menu.yaml");

    std::vector<std::string> calls;
    Recorder::log = &calls;
    SceneObject* play = world->find("/Canvas/Play");
    ASSERT_NE(play, nullptr);
    // The authored fill amount of 2 is clamped to 1.
    EXPECT_FLOAT_EQ(play->getComponent<Image>()->fillAmount(), 1.0f);
    // The anchors span the full width of 800, and a size delta of -20 leaves 780. The centred
    // pivot splits the difference, which puts x at 10, while the bottom pivot puts y at 0.
    EXPECT_EQ(rectOf(*play).screenRect({800, 600}), (ScreenRect{10, 0, 780, 80}));
    Button* b = play->getComponent<Button>();
    b->onClick.addListener([&] { calls.push_back("listener A"); });
    b->onClick.addListener([&] { calls.push_back("listener B"); });
    EXPECT_TRUE(ui::click(*play));
    EXPECT_THAT(calls, ::testing::ElementsAre("authored 1", "authored 2", "listener A", "listener B"));
    // The third authored call disabled the button's own image in the middle of the press, yet both
    // listeners still ran.
    EXPECT_FALSE(play->getComponent<Image>()->enabled());
    // The log points at a local vector, so it is cleared before that vector goes away.
    Recorder::log = nullptr;
}

} // namespace
