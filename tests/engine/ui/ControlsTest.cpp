/*
 * Exercises a slider, a toggle and an input field and checks both the events they send and what
 * their linked graphics show. Each test builds a control in code, links its child parts through
 * Ref fields and collects the reports in a vector. Comparing the whole vector at the end makes a
 * missing, repeated or misplaced report fail.
 */
#include "UiTestScene.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

using ControlsTest = testing_support::UiFixture;

TEST_F(ControlsTest, SliderClampsReportsChangesOnceAndStretchesItsFill) {
    SceneObject& bar = element(*canvasObject, "Progress");
    SceneObject& fill = element(bar, "Fill");
    auto& slider = bar.addComponent<Slider>();
    slider.fillRect = Ref<RectTransform>(&rectOf(fill));
    std::vector<float> reported;
    slider.onValueChanged.addListener([&](const float& v) { reported.push_back(v); });

    slider.setValue(0.25f);
    slider.setValue(0.25f); // no change, no report
    slider.setValue(4.0f);  // clamped to the maximum
    slider.setValueWithoutNotify(0.5f);
    EXPECT_THAT(reported, ElementsAre(0.25f, 1.0f));
    // The silent change to 0.5 sent no report, but the fill still follows it.
    EXPECT_EQ(rectOf(fill).anchorMax(), Vector2(0.5f, 1.0f));

    // The maximum is raised first, or 3.6 would be clamped to 1. With whole numbers it rounds to
    // 4, which is 0.4 of the range.
    slider.setMaxValue(10.0f);
    slider.setWholeNumbers(true);
    slider.setValue(3.6f);
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.4f);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    SceneObject& box = element(*canvasObject, "PrintLog");
    auto& toggle = box.addComponent<Toggle>();
    SceneObject& check = element(box, "Check");
    auto& mark = check.addComponent<Image>();
    toggle.graphic = Ref<Graphic>(&mark);
    std::vector<bool> reported;
    toggle.onValueChanged.addListener([&](const bool& on) { reported.push_back(on); });

    EXPECT_TRUE(ui::click(box));
    // A new toggle starts on, so the first click turns it off and fades the mark out.
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FLOAT_EQ(mark.fadeAlpha(), 0.0f);
    EXPECT_TRUE(ui::click(check)); // the check mark's click goes to the toggle
    toggle.setInteractable(false);
    // A refused click neither flips the toggle nor reports, so it stays on from the click before.
    EXPECT_FALSE(ui::click(box));
    EXPECT_THAT(reported, ElementsAre(false, true));
    EXPECT_FLOAT_EQ(mark.fadeAlpha(), 1.0f);
}

TEST_F(ControlsTest, InputFieldShowsItsTextKeepsItsLimitAndReportsTheEndOfEditing) {
    SceneObject& fieldObject = element(*canvasObject, "Code");
    auto& field = fieldObject.addComponent<InputField>();
    SceneObject& shown = element(fieldObject, "Text");
    field.textComponent = Ref<Text>(&shown.addComponent<Text>());
    SceneObject& hint = element(fieldObject, "Placeholder");
    field.placeholder = Ref<Graphic>(&hint.addComponent<Text>());
    field.setCharacterLimit(4);
    std::vector<std::string> changes, ends;
    field.onValueChanged.addListener([&](const std::string& s) { changes.push_back(s); });
    field.onEndEdit.addListener([&](const std::string& s) { ends.push_back(s); });

    EXPECT_TRUE(ui::click(fieldObject));
    EXPECT_TRUE(field.isFocused());
    field.appendText("12");
    // 12 and 345 make 12345, cut to 1234. The backspace then leaves 123, and each step reports the
    // text as it stands after the cut.
    field.appendText("345"); // cut to the limit
    field.backspace();
    EXPECT_EQ(ui::shownText(fieldObject), "123");
    EXPECT_EQ(shown.getComponent<Text>()->text(), "123");
    // The placeholder shows only while the field is empty, so it returns after setText("") below.
    EXPECT_FALSE(hint.getComponent<Text>()->enabled());
    field.deactivateInputField();
    field.deactivateInputField(); // ending twice reports once
    // Setting text from code after editing has ended still reports a change, but not another end
    // of editing.
    field.setText("");
    EXPECT_TRUE(hint.getComponent<Text>()->enabled());
    EXPECT_THAT(changes, ElementsAre("12", "1234", "123", ""));
    EXPECT_THAT(ends, ElementsAre("123"));
}

} // namespace
