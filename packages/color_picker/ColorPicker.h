#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Reflection.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {
class Image;
}

namespace packages {

// A colour picker on the interface: a bar of hues and a square of saturations (across) and
// values (down) in the chosen hue, with a swatch of the current colour. Picking a cell by pointer,
// touch or the stepping operations (a gamepad's or the keyboard's directions) changes the colour
// and raises onValueChanged with it; setting the current colour from code raises nothing.
class ColorPicker : public engine::Behaviour {
public:
    int hueSteps = 12; // cells of the hue bar
    int shadeSteps = 5; // cells along each side of the square
    float cellSize = 48.0f;
    engine::AuthoredEventOf<engine::Color> onValueChanged;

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

    int hueIndex() const { return hue_; }
    int saturationIndex() const { return saturation_; }
    int valueIndex() const { return value_; }

private:
    void build();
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
};

} // namespace packages
