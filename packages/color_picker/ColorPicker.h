#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Reflection.h"
#include "engine/input/CallbackContext.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace packages {

// A colour picker on the interface: a bar of hues and a square of saturations (across) and
// values (down) in the chosen hue, with a swatch of the current colour. Picking a cell by pointer,
// touch or the stepping operations (a gamepad's or the keyboard's directions) changes the colour
// and raises onValueChanged with it; setting the current colour from code raises nothing.
//
// A gamepad reaches it through an InputRouter's routes from its input-action asset
// (input/ColorPicker.yaml): OnNavigate (the left stick or the d-pad: across steps the hue, up and
// down the value, up brighter), OnSaturation (the shoulders: less, more) and OnConfirm (South, A on
// most pads), which raises onConfirm. A direction held steps once, then again after `repeatDelay`
// and every `repeatInterval` (real seconds) while it stays held.
class ColorPicker : public engine::Behaviour {
public:
    int hueSteps = 12; // cells of the hue bar
    int shadeSteps = 5; // cells along each side of the square
    float cellSize = 48.0f;
    float repeatDelay = 0.4f;
    float repeatInterval = 0.15f;
    engine::AuthoredEventOf<engine::Color> onValueChanged;
    engine::AuthoredEvent onConfirm;

    static void describe(engine::TypeBuilder<ColorPicker>& t);
    // The colour of hue h, saturation s and value v (all 0..1).
    static engine::Color fromHsv(float h, float s, float v);

    // Once before the first frame: the cells, as children of this object.
    void start() override;

    engine::Color CurrentColor() const { return color_; }
    // Shows `c` as the current colour (the cells move to the nearest ones); raises nothing.
    void setCurrentColor(engine::Color c);

    // A cell picked: hue cell i of the bar, shade cell i of the square (row by row, top first).
    void pickHue(int i);
    void pickShade(int i);
    // One cell on in the hue bar, and across or down in the square (negative: back or up).
    void stepHue(int steps);
    void stepSaturation(int steps);
    void stepValue(int steps);

    // --- input routes ---
    void OnNavigate(const engine::CallbackContext& context);
    void OnSaturation(const engine::CallbackContext& context);
    void OnConfirm(const engine::CallbackContext& context);

    // Every frame: held directions repeat.
    void update() override;
    // Hidden: nothing stays held.
    void onDisable() override;

    int hueIndex() const { return hue_; }
    int saturationIndex() const { return saturation_; }
    int valueIndex() const { return value_; }

private:
    // One direction of the pad: which way it is held (-1, 0, 1) and the real seconds to its next step.
    struct Held {
        int direction = 0;
        float wait = 0.0f;
    };
    void hold(Held& held, float axis, void (ColorPicker::*step)(int));
    void build();
    // Where the square's cell in `row` and `col` sits (its centre, from the picker's).
    engine::Vector2 cellAt(int row, int col) const;
    void recolour();
    void changed();
    float hueOf(int i) const { return static_cast<float>(i) / static_cast<float>(hueSteps); }
    float shadeOf(int i) const { return shadeSteps > 1 ? static_cast<float>(i) / static_cast<float>(shadeSteps - 1) : 1.0f; }

    int hue_ = 0;
    int saturation_ = 0; // 0 .. shadeSteps-1, across
    int value_ = 0;      // 0 .. shadeSteps-1, top (full value) first
    engine::Color color_ = engine::Color::white();
    bool built_ = false;
    std::vector<engine::Ref<engine::Image>> hueCells_;
    std::vector<engine::Ref<engine::Image>> shadeCells_;
    engine::Ref<engine::Image> swatch_;
    engine::Ref<engine::RectTransform> marker_; // the frame round the picked cell
    Held hueHeld_, valueHeld_, saturationHeld_;
};

} // namespace packages
