/*
 * Checks how UIToggleHandler hides and shows the controls on a small canvas written inline as
 * YAML. Each test opens the canvas with its own list of objects to disable, calls the handler
 * through its Instance, and reads back active flags or the enabled state of images and touch pads.
 * Hiding covers more than showing: the joystick and touch canvas go in either case, but come back
 * only when they are listed.
 */
#include "game/app/AppTestFixture.h"

#include "engine/ui/Image.h"
#include "game/mission/UIToggleHandler.h"
#include "packages/touch/TouchPad.h"

using game::UIToggleHandler;

namespace {

class UIToggleHandlerTest : public testing_support::AppTestFixture {
protected:
    // The argument is pasted in as the YAML value of objectsToDisable, so it has to be a flow list
    // such as [] or [/Canvas/Fire].
    void open(const std::string& listed) {
        openScene("Toggle", R"(
objects:
  - name: Canvas
    children:
      - name: Joystick
        components: [{ type: Image }]
        children:
          - { name: Knob, components: [{ type: Image }] }
          - { name: Ring, active: false, components: [{ type: Image }] }
      - name: MiniMap
      - name: TouchCanvas
      - name: Fire
      - name: Ammo
  - name: Toggle
    components:
      - type: UIToggleHandler
        joyStick: /Canvas/Joystick
        miniMap: /Canvas/MiniMap
        touchCanvas: /Canvas/TouchCanvas
        objectsToDisable: )" + listed + "\n");
        toggle = UIToggleHandler::Instance.get();
        ASSERT_NE(toggle, nullptr);
    }
    // Reads the object's own flag, not that of its parents, so a result shows what the handler did
    // to that very object.
    bool active(const std::string& path) { return at(path).activeSelf(); }
    // The path has to name an object with an Image, as the pointer is dereferenced unchecked.
    engine::Image& image(const std::string& path) { return *at(path).getComponent<engine::Image>(); }
    UIToggleHandler* toggle = nullptr;
};

TEST_F(UIToggleHandlerTest, HidingThenShowingWithAnEmptyListBringsBackOnlyTheMiniMap) {
    open("[]");
    toggle->disableUI();
    EXPECT_FALSE(active("/Canvas/Joystick"));
    EXPECT_FALSE(active("/Canvas/MiniMap"));
    EXPECT_FALSE(active("/Canvas/TouchCanvas"));
    toggle->enableUI();
    EXPECT_TRUE(active("/Canvas/MiniMap"));
    EXPECT_FALSE(active("/Canvas/Joystick"));
    EXPECT_FALSE(active("/Canvas/TouchCanvas"));
}

TEST_F(UIToggleHandlerTest, ListedObjectsGoAndComeBackWithTheJoystickWhenItIsListed) {
    open("[/Canvas/Fire, /Canvas/Ammo, /Canvas/Joystick, /Canvas/TouchCanvas]");
    toggle->disableUI();
    for (const char* path : {"/Canvas/Fire", "/Canvas/Ammo", "/Canvas/Joystick", "/Canvas/TouchCanvas", "/Canvas/MiniMap"})
        EXPECT_FALSE(active(path)) << path;
    toggle->enableUI();
    for (const char* path : {"/Canvas/Fire", "/Canvas/Ammo", "/Canvas/Joystick", "/Canvas/TouchCanvas", "/Canvas/MiniMap"})
        EXPECT_TRUE(active(path)) << path;
}

// The first call gathers the images of the joystick and its active children, here Joystick and
// Knob, hence 2. Later calls go through that stored list again.
TEST_F(UIToggleHandlerTest, JoystickImagesAreCollectedOnceFromTheActiveChildren) {
    open("[]");
    for (const char* path : {"/Canvas/Joystick", "/Canvas/Joystick/Knob", "/Canvas/Joystick/Ring"})
        image(path).setEnabled(false);
    toggle->enableJoyStick();
    EXPECT_TRUE(image("/Canvas/Joystick").enabled());
    EXPECT_TRUE(image("/Canvas/Joystick/Knob").enabled());
    EXPECT_FALSE(image("/Canvas/Joystick/Ring").enabled()); // its child was inactive when collected
    EXPECT_EQ(toggle->joyStickImages.size(), 2u);

    // Ring is active now but is not in the stored list, so its image stays disabled, while Knob is
    // enabled a second time.
    at("/Canvas/Joystick/Ring").setActive(true);
    image("/Canvas/Joystick/Knob").setEnabled(false);
    toggle->enableJoyStick();
    EXPECT_TRUE(image("/Canvas/Joystick/Knob").enabled());
    EXPECT_FALSE(image("/Canvas/Joystick/Ring").enabled());
}

// Both pads are disabled by hand first, so an enabled one can only be the work of the call. The
// pad on the inactive object is passed over.
TEST_F(UIToggleHandlerTest, EnablingTheJoystickEnablesTheTouchPadsUnderActiveChildren) {
    open("[]");
    auto& shown = at("/Canvas/TouchCanvas").createChild("Look").addComponent<packages::TouchPad>();
    engine::SceneObject& hidden = at("/Canvas/TouchCanvas").createChild("Hidden");
    auto& underHidden = hidden.addComponent<packages::TouchPad>();
    hidden.setActive(false);
    shown.setEnabled(false);
    underHidden.setEnabled(false);
    toggle->enableJoyStick();
    EXPECT_TRUE(shown.enabled());
    EXPECT_FALSE(underHidden.enabled());
}

} // namespace
