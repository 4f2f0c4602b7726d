/*
 * Drives menus by keys, pad and pointer state, and checks which control has focus, how it looks
 * and what gets pressed. Input reaches the navigator as hand-made callback contexts, as direct
 * calls such as move(), or as injected keys, and frames() lets time pass in between. Listeners
 * gather the results in pressed and cancels. The time scale is global, so tests that slow it set
 * it back to 1 at their end.
 */
#include "UiTestScene.h"

#include "engine/input/CallbackContext.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// A menu of two buttons in a column (Top over Bottom) and the navigator that drives it.
class UiNavigatorTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        top = &button(*canvasObject, "Top", {0, 60});
        bottom = &button(*canvasObject, "Bottom", {0, -60});
        navigator = &world->createObject("Navigator").addComponent<UiNavigator>();
        navigator->onCancel.addListener([this] { ++cancels; });
    }
    // Gives each case of a table a new menu. top, bottom and navigator point to new objects
    // afterwards, while pressed and cancels keep what they gathered.
    void rebuild() {
        TearDown();
        SetUp();
    }
    Button& button(SceneObject& parent, const char* name, Vector2 at) {
        SceneObject& o = element(parent, name);
        rectOf(o).setAnchoredPosition(at);
        rectOf(o).setSizeDelta({200, 80});
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        // The listener keeps the pointer, not a copy of the text, so the name must live until the
        // last press; a string literal does.
        b.onClick.addListener([this, name] { pressed.push_back(name); });
        return b;
    }
    // A dialog above the menu: a full-screen backdrop and one button.
    SceneObject& dialog() {
        SceneObject& d = world->createObject("Dialog");
        d.useTransform<RectTransform>();
        d.addComponent<Canvas>().setSortingOrder(10);
        // Added before the Ok button, so it is drawn under it. It fills the canvas, which covers
        // the menu's buttons and leaves Ok in reach.
        SceneObject& backdrop = element(d, "Backdrop");
        rectOf(backdrop).setAnchorMin({0, 0});
        rectOf(backdrop).setAnchorMax({1, 1});
        rectOf(backdrop).setSizeDelta({0, 0});
        backdrop.addComponent<Image>();
        button(d, "Ok", {0, -100});
        return d;
    }
    static CallbackContext phase(InputActionPhase p, Vector2 v = {}) {
        CallbackContext c;
        c.phase = p;
        c.valueKind = InputValueKind::Vector2;
        c.vectorValue = v;
        return c;
    }
    std::string focused() const {
        const Selectable* s = navigator->selected();
        return s ? s->sceneObject().name() : "(none)";
    }

public:
    // Public, like the members below, because the cases reach them through a UiNavigatorTest
    // reference from inside a derived test class, where protected access would not compile.
    void picture(Vector2 at, Vector2 size) {
        SceneObject& o = element(*canvasObject, "Picture");
        rectOf(o).setAnchoredPosition(at);
        rectOf(o).setSizeDelta(size);
        o.addComponent<Image>();
    }
    Button* top = nullptr;
    Button* bottom = nullptr;
    UiNavigator* navigator = nullptr;
    std::vector<std::string> pressed;
    int cancels = 0;
};

TEST_F(UiNavigatorTest, FocusStartsOnTheFirstControlAndMovesAndPressesByKeys) {
    frames(1);
    EXPECT_EQ(focused(), "Top");
    EXPECT_EQ(top->currentSelectionState(), SelectionState::Selected);
    EXPECT_TRUE(navigator->move(MoveDirection::Down));
    EXPECT_EQ(focused(), "Bottom");
    EXPECT_EQ(top->currentSelectionState(), SelectionState::Normal);
    EXPECT_FALSE(navigator->move(MoveDirection::Down)); // nothing below: it stays
    EXPECT_TRUE(navigator->stepFocus(false));            // Tab wraps to the top
    EXPECT_EQ(focused(), "Top");

    // Submit presses at once and shows the press until the key goes up.
    navigator->OnSubmit(phase(InputActionPhase::Started));
    EXPECT_EQ(pressed, std::vector<std::string>{"Top"});
    EXPECT_EQ(top->currentSelectionState(), SelectionState::Pressed);
    // Performed follows Started within the same key press and must not press again; Cancelled, the
    // key going up, ends the pressed look.
    navigator->OnSubmit(phase(InputActionPhase::Performed));
    navigator->OnSubmit(phase(InputActionPhase::Cancelled));
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(top->currentSelectionState(), SelectionState::Selected);

    // A click takes focus too.
    ui::click(bottom->sceneObject());
    EXPECT_EQ(focused(), "Bottom");
}

TEST_F(UiNavigatorTest, ControlsAPlayerCouldNotClickAreNeverFocused) {
    struct Case {
        const char* name;
        std::function<void(UiNavigatorTest&)> spoil;
    };
    // Each entry spoils Top in one way, so Bottom must get the first focus and Up must find
    // nothing. The picture spans y 10 to 110, which hides Top and misses Bottom, whose upper edge
    // is at -20.
    const Case cases[] = {
        {"not interactable", [](UiNavigatorTest& t) { t.top->setInteractable(false); }},
        {"left out of navigation", [](UiNavigatorTest& t) { t.top->navigation.mode = NavigationMode::None; }},
        {"inactive", [](UiNavigatorTest& t) { t.top->sceneObject().setActive(false); }},
        {"in a group that is not interactable",
         [](UiNavigatorTest& t) { t.top->sceneObject().addComponent<CanvasGroup>().setInteractable(false); }},
        {"covered by a picture", [](UiNavigatorTest& t) { t.picture({0, 60}, {300, 100}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu must be new and spoiled before its first frame, or Top would already hold the
        // focus.
        rebuild();
        c.spoil(*this);
        frames(1);
        EXPECT_EQ(focused(), "Bottom");
        EXPECT_FALSE(navigator->move(MoveDirection::Up));
        EXPECT_EQ(focused(), "Bottom");
    }
    // No control at all: nothing is focused, and the keys do nothing (the play has them).
    rebuild();
    top->sceneObject().setActive(false);
    bottom->sceneObject().setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "(none)");
    EXPECT_FALSE(navigator->submit());
    navigator->OnCancel(phase(InputActionPhase::Started));
    EXPECT_EQ(cancels, 0);
}

TEST_F(UiNavigatorTest, ADialogTakesFocusAndGivesItBackWhenItCloses) {
    frames(1);
    // Focus leaves its starting place first, so that its return to Bottom shows it was remembered
    // and not chosen anew.
    navigator->move(MoveDirection::Down);
    SceneObject& d = dialog();
    frames(1);
    EXPECT_EQ(focused(), "Ok");
    EXPECT_FALSE(navigator->move(MoveDirection::Up)); // the menu below is out of reach
    navigator->OnCancel(phase(InputActionPhase::Started));
    EXPECT_EQ(cancels, 1);
    world->destroy(d);
    frames(2);
    EXPECT_EQ(focused(), "Bottom");
    EXPECT_EQ(bottom->currentSelectionState(), SelectionState::Selected);
}

TEST_F(UiNavigatorTest, WhileAControlThatReadsThePadItselfIsShownTheKeysAreLeftToIt) {
    SceneObject& picker = element(*canvasObject, "Picker");
    picker.setActive(false);
    navigator->yieldTo.emplace_back(picker);
    frames(1);
    EXPECT_EQ(top->currentSelectionState(), SelectionState::Selected);
    picker.setActive(true);
    frames(1);
    // The focus is kept but not shown while the picker is active: Top looks Normal here, yet
    // focused() still answers Top below.
    EXPECT_EQ(top->currentSelectionState(), SelectionState::Normal);
    navigator->OnNavigate(phase(InputActionPhase::Started, {0, -1}));
    navigator->OnSubmit(phase(InputActionPhase::Started));
    navigator->OnCancel(phase(InputActionPhase::Started));
    EXPECT_EQ(focused(), "Top");
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(cancels, 0);
    picker.setActive(false);
    frames(1);
    EXPECT_EQ(top->currentSelectionState(), SelectionState::Selected);
    navigator->OnSubmit(phase(InputActionPhase::Started));
    EXPECT_EQ(pressed, std::vector<std::string>{"Top"});
}

TEST_F(UiNavigatorTest, AShortcutPressesItsButtonOnlyWhileAPointerCouldAndOnceAFrame) {
    top->shortcuts = {"P"};
    top->sceneObject().setActive(false);
    top->sceneObject().setActive(true); // the shortcuts are read when the button is enabled
    // The bottom button appears when the top one is pressed and answers the same key.
    bottom->shortcuts = {"P"};
    bottom->sceneObject().setActive(false);
    // Bottom wakes up while P is still being handled for Top, in the same frame. Were it to answer
    // as well, pressed would hold two names after the tap.
    top->onClick.addListener([this] { bottom->sceneObject().setActive(true); });
    // Down for one frame and up for one, so that the next tap counts as a new press.
    auto tap = [&] {
        Input::injectKey("P", true);
        frames(1);
        Input::injectKey("P", false);
        frames(1);
    };
    tap();
    EXPECT_EQ(pressed, std::vector<std::string>{"Top"});
    pressed.clear();
    // Covered, it is out of the key's reach as of the pointer's.
    bottom->sceneObject().setActive(false);
    picture({0, 60}, {300, 100});
    tap();
    EXPECT_TRUE(pressed.empty());
}

TEST_F(UiNavigatorTest, AHeldDirectionRepeatsAfterADelayInRealTime) {
    for (int i = 0; i < 3; ++i) button(*canvasObject, ("Row" + std::to_string(i)).c_str(), {0, -180.0f - 120.0f * i});
    Time::setTimeScale(0.01f); // menus are used while the game is paused
    frames(1);
    navigator->OnNavigate(phase(InputActionPhase::Started, {0, -1}));
    EXPECT_EQ(focused(), "Bottom");
    // A frame is 1/60 s here, so 12 make 0.2 s and 18 more reach 0.5 s. At a time scale of 0.01
    // that is 0.005 s of game time, so a delay counted in game time would not run out.
    frames(12); // 0.2 s: not yet
    EXPECT_EQ(focused(), "Bottom");
    frames(18); // 0.5 s: the first repeat
    EXPECT_EQ(focused(), "Row0");
    frames(8); // and one every 0.12 s after it
    EXPECT_EQ(focused(), "Row1");
    // The 0.5 s that follow would hold several repeats if the release did not stop them.
    navigator->OnNavigate(phase(InputActionPhase::Cancelled));
    frames(30);
    EXPECT_EQ(focused(), "Row1");
    // A stick leaning only a little is no direction.
    navigator->OnNavigate(phase(InputActionPhase::Performed, {0.3f, 0.2f}));
    EXPECT_EQ(focused(), "Row1");
    Time::setTimeScale(1.0f);
}

TEST_F(UiNavigatorTest, AFocusedSliderTakesThePressesAlongItsBar) {
    SceneObject& o = element(*canvasObject, "Volume");
    rectOf(o).setAnchoredPosition({0, 200});
    rectOf(o).setSizeDelta({400, 40});
    o.addComponent<Image>();
    Slider& slider = o.addComponent<Slider>();
    slider.setValue(0.5f);
    frames(1);
    // The slider was made after both buttons but sits highest, at y 200, so the order of creation
    // does not decide the first focus.
    ASSERT_EQ(focused(), "Volume");
    // Along the bar a press changes the value by 0.1 and the focus stays; across it, Down moves on
    // to the next control.
    EXPECT_TRUE(navigator->move(MoveDirection::Right));
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    EXPECT_TRUE(navigator->move(MoveDirection::Left));
    EXPECT_TRUE(navigator->move(MoveDirection::Left));
    EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
    EXPECT_TRUE(navigator->move(MoveDirection::Down));
    EXPECT_EQ(focused(), "Top");
}

TEST_F(UiNavigatorTest, EachStateDrawsItsTintAndTheTintFadesInRealTime) {
    top->colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
    top->colors.pressedColor = {0.25f, 0.25f, 0.25f, 1};
    top->colors.selectedColor = {0.75f, 0.75f, 0.75f, 1};
    top->colors.fadeDuration = 0.1f;
    top->colors.normalColor = {1, 1, 1, 1};
    top->colors.colorMultiplier = 1;
    frames(1);
    // Reads the tint from the draw list, where the fade shows, and not from the colours set above.
    // The result -1 means Top was not drawn, and matches no expected value.
    auto drawnRed = [&] {
        std::vector<UiDrawItem> items;
        world->system<UiSystem>().buildDrawList({1280, 720}, items);
        for (const UiDrawItem& item : items)
            if (item.control == top) return item.color.r;
        return -1.0f;
    };
    frames(10);
    EXPECT_NEAR(drawnRed(), 0.75f, 1e-4f); // focused
    Time::setTimeScale(0.01f);
    top->setHovered(true);
    // Halfway from 0.75 to 0.5 is 0.625. Hover wins over focus here, and further down the press
    // wins over both.
    frames(3); // 0.05 s of the 0.1 s fade, paused or not
    EXPECT_NEAR(drawnRed(), 0.625f, 0.01f);
    frames(5);
    EXPECT_NEAR(drawnRed(), 0.5f, 1e-4f);
    top->setPressed(true);
    frames(10);
    EXPECT_NEAR(drawnRed(), 0.25f, 1e-4f);
    top->setPressed(false);
    top->setHovered(false);
    // Top would go back to its selected tint if it kept the focus, so Bottom takes it to let the
    // normal one show.
    navigator->select(bottom);
    frames(10);
    EXPECT_NEAR(drawnRed(), 1.0f, 1e-4f);
    // Unusable shows at once.
    top->setInteractable(false);
    // No frame passes between the change and this check, so a fade would still show the old tint.
    EXPECT_NEAR(drawnRed(), top->disabledColor().r, 1e-4f);
    Time::setTimeScale(1.0f);
}

} // namespace
