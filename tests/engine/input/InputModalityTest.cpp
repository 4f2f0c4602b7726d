#include "engine/input/InputModality.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct ModalityCase {
    std::string name;
    bool touchScreen;
    std::vector<InputKind> inputs; // one a second, so each fade has finished
    bool shown;
};

// Which hands played last decides, whatever came before; before any input, the device does.
TEST(InputModalityTest, TheLastInputDecidesWhetherTheTouchControlsShow) {
    using K = InputKind;
    const std::vector<ModalityCase> cases = {
        {"nothing yet, touch screen", true, {}, true},
        {"nothing yet, no touch screen", false, {}, false},
        {"keyboard", true, {K::Keyboard}, false},
        {"mouse", true, {K::Mouse}, false},
        {"gamepad", true, {K::Gamepad}, false},
        {"finger on a desktop", false, {K::Touch}, true},
        {"finger after keys", true, {K::Keyboard, K::Touch}, true},
        {"keys after a finger", false, {K::Touch, K::Gamepad}, false},
        {"mouse after gamepad after a finger", true, {K::Touch, K::Gamepad, K::Mouse}, false},
    };
    for (const ModalityCase& c : cases) {
        InputModality m;
        m.setTouchScreen(c.touchScreen);
        double now = 0;
        for (InputKind kind : c.inputs) m.note(kind, now += 1);
        EXPECT_EQ(m.touchLast(), c.shown) << c.name;
        EXPECT_FLOAT_EQ(m.touchShown(now + 1), c.shown ? 1.0f : 0.0f) << c.name;
    }
}

TEST(InputModalityTest, SwitchesFadeOverAFifthOfASecondFromWhereTheyWere) {
    InputModality m;
    m.note(InputKind::Keyboard, 10.0);
    EXPECT_FLOAT_EQ(m.touchShown(10.0), 1.0f) << "a fade starts where the controls were";
    EXPECT_NEAR(m.touchShown(10.05), 0.75f, 1e-5f);
    m.note(InputKind::Mouse, 10.05); // still not a finger: the fade goes on undisturbed
    EXPECT_NEAR(m.touchShown(10.1), 0.5f, 1e-5f);
    m.note(InputKind::Touch, 10.1); // half-way out, a finger turns it back
    EXPECT_NEAR(m.touchShown(10.1), 0.5f, 1e-5f);
    EXPECT_NEAR(m.touchShown(10.2), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(m.touchShown(10.3), 1.0f);
    EXPECT_FLOAT_EQ(m.touchShown(99.0), 1.0f);
}

TEST(InputModalityTest, TheDeviceOnlyDecidesBeforeAnyInput) {
    InputModality m;
    m.note(InputKind::Touch, 1.0);
    m.setTouchScreen(false); // a window opened late must not hide what a finger asked for
    EXPECT_TRUE(m.touchLast());
    EXPECT_FLOAT_EQ(m.touchShown(2.0), 1.0f);
}

} // namespace
