#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/input/CallbackContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/color_picker/ColorPicker.h"
#include "packages/color_picker/RegisterColorPicker.h"

using namespace engine;
using packages::ColorPicker;

namespace {

class ColorPickerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        packages::registerColorPickerTypes(TypeRegistry::instance());
        loadBuiltScene("Picker", [&](Scene& s) {
            SceneObject& o = s.createRoot("Picker");
            o.useTransform<RectTransform>();
            picker = &o.addComponent<ColorPicker>();
            picker->onValueChanged.addListener([this](const Color& c) { changes.push_back(c); });
        });
    }
    Button& cell(const std::string& name) {
        return *picker->sceneObject().transform().find(name)->sceneObject().getComponent<Button>();
    }
    ColorPicker* picker = nullptr;
    std::vector<Color> changes;
};

TEST_F(ColorPickerTest, HsvGivesTheCornersOfTheColourWheel) {
    const struct {
        float h, s, v;
        Color rgb;
    } cases[] = {{0, 1, 1, {1, 0, 0, 1}},       {1 / 3.0f, 1, 1, {0, 1, 0, 1}}, {2 / 3.0f, 1, 1, {0, 0, 1, 1}},
                 {0.5f, 1, 1, {0, 1, 1, 1}},    {0, 0, 1, {1, 1, 1, 1}},        {0.25f, 1, 0, {0, 0, 0, 1}}};
    for (const auto& c : cases) {
        const Color got = ColorPicker::fromHsv(c.h, c.s, c.v);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5);
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5);
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5);
    }
}

TEST_F(ColorPickerTest, PickingACellByPointerRaisesTheNewColourAndSettingOneRaisesNothing) {
    ASSERT_TRUE(cell("Hue4").press()); // a green-blue hue
    ASSERT_TRUE(cell("Shade4").press()); // top row, last column: full saturation and value
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.back(), ColorPicker::fromHsv(4 / 12.0f, 1, 1));
    EXPECT_EQ(picker->CurrentColor(), changes.back());

    picker->setCurrentColor({1, 0, 0, 1});
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(picker->hueIndex(), 0);
    EXPECT_EQ(picker->saturationIndex(), 4);
    EXPECT_EQ(picker->valueIndex(), 0);
}

TEST_F(ColorPickerTest, SteppingWrapsTheHueAndStopsAtTheEdgesOfTheSquare) {
    picker->stepHue(-1);
    EXPECT_EQ(picker->hueIndex(), 11);
    picker->stepSaturation(10);
    EXPECT_EQ(picker->saturationIndex(), 4);
    picker->stepValue(-3);
    EXPECT_EQ(picker->valueIndex(), 0);
    picker->stepValue(2);
    EXPECT_EQ(picker->valueIndex(), 2);
    EXPECT_EQ(changes.back(), ColorPicker::fromHsv(11 / 12.0f, 1, 0.5f));
}

// The pad's directions: a push past half way steps once at once and repeats while held; a small
// wobble, letting go and hiding the picker stop it, so showing it again does not run on.
TEST_F(ColorPickerTest, APadDirectionStepsOnceAndRepeatsOnlyWhileHeldAndShown) {
    const auto stick = [&](float x, float y) {
        CallbackContext c;
        c.phase = x == 0 && y == 0 ? InputActionPhase::Cancelled : InputActionPhase::Performed;
        c.valueKind = InputValueKind::Vector2;
        c.vectorValue = {x, y};
        picker->OnNavigate(c);
    };
    stick(0.3f, 0.2f); // a wobble
    EXPECT_TRUE(changes.empty());
    stick(0.9f, 0.8f); // up and across: the next hue, and brighter (already the brightest row)
    EXPECT_EQ(picker->hueIndex(), 1);
    EXPECT_EQ(picker->valueIndex(), 0);
    stick(0.95f, -0.9f); // still across (no new hue step), now down
    EXPECT_EQ(picker->hueIndex(), 1);
    EXPECT_EQ(picker->valueIndex(), 1);
    frames(30); // half a second: one repeat of each after the 0.4 s delay
    EXPECT_EQ(picker->hueIndex(), 2);
    EXPECT_EQ(picker->valueIndex(), 2);
    picker->sceneObject().setActive(false);
    picker->sceneObject().setActive(true);
    frames(60);
    EXPECT_EQ(picker->hueIndex(), 2);
    stick(0, 0);
    stick(-1, 0); // held again: steps at once
    EXPECT_EQ(picker->hueIndex(), 1);

    int confirmed = 0;
    picker->onConfirm.addListener([&] { ++confirmed; });
    CallbackContext press;
    press.phase = InputActionPhase::Started;
    picker->OnConfirm(press);
    press.phase = InputActionPhase::Performed;
    picker->OnConfirm(press);
    EXPECT_EQ(confirmed, 1);
}

} // namespace
