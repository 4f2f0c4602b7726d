/*
 * Checks the on-screen controls by calling their pointer handlers directly, as a finger would, and
 * reading what they pass on: a direction from the stick, mouse axes from the look pad, events from
 * the button. Later tests load the same controls from a YAML scene and fade them according to the
 * kind of input last used. Axis values and the one-frame button state change as frames are
 * stepped, whereas hiding or disabling a control has to take effect at once. Several checks
 * therefore have no frame before them on purpose.
 */
#include "support/AssetFolderFixture.h"
#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "packages/touch/Joystick.h"
#include "packages/touch/RegisterTouch.h"
#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchControlsVisibility.h"
#include "packages/touch/TouchPad.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;
using packages::Joystick;
using packages::TouchButton;
using packages::TouchPad;
using ::testing::ElementsAre;

namespace {

class TouchControlsTest : public testing_support::WorldFixture {
protected:
    // Each call loads a new scene, so a test calls it once and keeps the object it returns.
    SceneObject& canvas() {
        loadBuiltScene("S", [](Scene& s) { s.createRoot("Canvas"); });
        return *world->find("Canvas");
    }
};

void expectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(TouchControlsTest, JoystickFollowsWasdUntilAFingerTakesOver) {
    auto& stick = canvas().addComponent<Joystick>();
    // Both keys stay down for the whole test, which is why the stick returns to the diagonal once
    // the finger is lifted.
    Input::injectKey("W", true);
    Input::injectKey("D", true);
    frames(1);
    expectNear(stick.Direction(), {0.7071f, 0.7071f}); // a diagonal is no faster than straight ahead
    EXPECT_NEAR(stick.Horizontal(), 0.7071f, 1e-4f);

    // The point first touched becomes the centre, and drags are measured from it: (150 - 100) /
    // 100 = 0.5 and (80 - 100) / 100 = -0.2.
    stick.onPointerDown({100, 100});
    stick.onDrag({150, 80}); // 50 px right, 20 px down of a 100 px range
    expectNear(stick.Direction(), {0.5f, -0.2f});
    stick.onDrag({400, 100});
    // 300 px is three times the range; the direction is cut to length 1.
    expectNear(stick.Direction(), {1.0f, 0.0f});
    stick.onPointerUp();
    expectNear(stick.Direction(), {0.7071f, 0.7071f});

    stick.sceneObject().setActive(false); // hidden by the interface: nobody walks on it
    expectNear(stick.Direction(), {0, 0});
}

TEST_F(TouchControlsTest, LookAreaFeedsMouseXAndYWhileTouched) {
    auto& pad = canvas().addComponent<TouchPad>();
    // Pixels are multiplied by this, so the 20 px right and 10 px down below become 10 and -5.
    pad.sensitivity = {0.5f, 0.5f};
    Input::setAxis("Mouse X", 3.0f); // a value set before the finger comes is replaced while touched
    pad.onPointerDown({100, 100});
    pad.onDrag({120, 90});
    frames(1);
    EXPECT_EQ(Input::getAxisRaw("Mouse X"), 10.0f);
    EXPECT_EQ(Input::getAxisRaw("Mouse Y"), -5.0f);
    frames(1); // the finger rests: no turn
    // The movement is used up by the frame that reports it. If the old 10 stayed, the view would
    // go on turning under a resting finger.
    EXPECT_EQ(Input::getAxisRaw("Mouse X"), 0.0f);
    pad.onDrag({124, 90});
    frames(1);
    // Measured from the last position, not from the first touch: 4 px * 0.5 = 2. From the first
    // touch it would be 12.
    EXPECT_EQ(Input::getAxisRaw("Mouse X"), 2.0f);
    pad.setEnabled(false); // disabled while touched: lets go
    // Cleared without waiting for a frame, because a disabled pad would not be there to reset the
    // axis later.
    EXPECT_EQ(Input::getAxisRaw("Mouse X"), 0.0f);
    // A touch that begins on a disabled pad is ignored, so the drag after it has nothing to move.
    pad.onPointerDown({0, 0});
    pad.onDrag({50, 0});
    frames(1);
    EXPECT_FALSE(pad.isTouched());
    EXPECT_EQ(Input::getAxisRaw("Mouse X"), 0.0f);
}

TEST_F(TouchControlsTest, ButtonRunsPressedAndReleasedAndIsDownForOneFrame) {
    auto& button = canvas().addComponent<TouchButton>();
    // Both listeners write to one list, so the final check covers the order of the calls as well
    // as their number.
    std::vector<std::string> calls;
    button.onPressed.addListener([&] { calls.push_back("pressed"); });
    button.onReleased.addListener([&] { calls.push_back("released"); });
    frames(1);
    button.onPointerDown();
    button.onPointerDown(); // a second finger on a held button changes nothing
    EXPECT_TRUE(button.isDown());
    frames(1);
    EXPECT_FALSE(button.isDown());
    EXPECT_TRUE(button.isHeld());
    button.sceneObject().setActive(false); // hidden while held: released, so firing stops
    // Hiding sends the release itself, without a frame, as the finger may never be reported on a
    // hidden button.
    EXPECT_TRUE(button.isUp());
    EXPECT_FALSE(button.isHeld());
    // The finger leaves after the button has already let go; this must not add a second "released"
    // to the list.
    button.onPointerUp();
    EXPECT_THAT(calls, ElementsAre("pressed", "released"));
}

// Receives the button's events in the YAML test. The scene finds a method by the string given in
// describe, so those strings and the call entries in the YAML must agree letter for letter.
class FireTarget : public Behaviour {
public:
    int fired = 0, stopped = 0;
    void StartFring() { ++fired; }
    void StopFirirng() { ++stopped; }
    static void describe(TypeBuilder<FireTarget>& t) {
        t.field("fired", &FireTarget::fired).method("StartFring", &FireTarget::StartFring).method("StopFirirng", &FireTarget::StopFirirng);
    }
};

TEST_F(TouchControlsTest, ControlsAreAuthoredInYaml) {
    registerEngineTypes(TypeRegistry::instance());
    packages::registerTouchTypes(TypeRegistry::instance());
    // The file names its components by type, so all of them have to be registered before it is
    // read.
    TypeRegistry::instance().add<FireTarget>();
    const TempDirectory root;
    std::filesystem::create_directories(root / "scenes");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the loader opens the file.
    std::ofstream(root / "scenes/Touch.yaml") << R"(
objects:
  - name: Player
    components: [{type: FireTarget}]
  - name: Canvas
    children:
      - name: Fire
        components:
          - type: TouchButton
            onPressed: [{target: /Player, call: FireTarget.StartFring}]
            onReleased: [{target: /Player, call: FireTarget.StopFirirng}]
      - name: Stick
        components: [{type: Joystick, movementRange: 50, followKeyboard: false}]
      - name: Look
        components: [{type: TouchPad, sensitivity: [2, 2]}]
)";
    AssetDatabase db(root.path());
    testing_support::runSceneFile(*world, db, root / "scenes/Touch.yaml");
    auto* button = world->find("/Canvas/Fire")->getComponent<TouchButton>();
    button->onPointerDown();
    button->onPointerUp();
    auto* trigger = world->find("Player")->getComponent<FireTarget>();
    // No frame passed between press and release: the listeners run inside the pointer calls.
    EXPECT_EQ(trigger->fired, 1);
    EXPECT_EQ(trigger->stopped, 1);
    auto* stick = world->find("/Canvas/Stick")->getComponent<Joystick>();
    stick->onPointerDown({0, 0});
    stick->onDrag({25, 0});
    // 25 px of the authored range of 50. With the range of 100 seen in the first test it would be
    // 0.25, so this shows that the value from the file is used.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_EQ(world->find("/Canvas/Look")->getComponent<TouchPad>()->sensitivity, Vector2(2, 2));
}

// Keys fade the pads out through the group's opacity alone: they stay active, and a finger on a
// faded-out button both presses it and brings the pads back over a fifth of a second.
TEST_F(TouchControlsTest, VisibilityFadesTheGroupAndLeavesTheControlsUsable) {
    SceneObject& root = canvas();
    root.addComponent<packages::TouchControlsVisibility>();
    auto* group = root.getComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr) << "a group is added where none was authored";
    auto& fire = root.addComponent<TouchButton>();
    frames(1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "a run without a window counts as a touch screen";

    Input::noteInputKind(InputKind::Keyboard);
    frames(6, 0.02f);
    // 6 * 0.02 = 0.12 s of a 0.2 s fade leaves 1 - 0.6 = 0.4.
    EXPECT_NEAR(group->alpha(), 0.4f, 1e-4f);
    frames(10, 0.02f);
    // The fade time has long run out; the opacity stops at 0 and does not go below it.
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(root.activeInHierarchy());
    EXPECT_TRUE(group->interactable());

    Input::noteInputKind(InputKind::Touch);
    fire.onPointerDown();
    EXPECT_TRUE(fire.isHeld()) << "a faded-out button still takes the finger";
    frames(5, 0.02f);
    // 0.1 s of 0.2 s, so half way back.
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    frames(10, 0.02f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    // Shown again while the keyboard plays, it comes back faded out at once, never flashing in.
    Input::noteInputKind(InputKind::Gamepad);
    frames(20, 0.02f);
    root.setActive(false);
    // Set to full while hidden, so the 0 read below can only come from switching the object on; no
    // frame is stepped that could have faded it.
    group->setAlpha(1.0f);
    root.setActive(true);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

} // namespace
