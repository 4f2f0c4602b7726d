/*
 * Keeps the picked colour as three cell indices (hue, saturation, value) and turns them into RGB
 * for the cells, the swatch and the listeners. Clicks reach pickHue and pickShade, pad input goes
 * through hold to the step methods, and an accepted change from either ends in changed, which
 * recomputes the colour, repaints and raises the event. setCurrentColor works the other way, from
 * RGB to indices, and stops at the repaint. build makes the child objects once, and recolour
 * passes over those that do not exist yet.
 */
#include "packages/color_picker/ColorPicker.h"

#include "engine/math/Vector2.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace packages {

void ColorPicker::describe(engine::TypeBuilder<ColorPicker>& t) {
    t.field("hueSteps", &ColorPicker::hueSteps)
        .field("shadeSteps", &ColorPicker::shadeSteps)
        .field("cellSize", &ColorPicker::cellSize)
        .field("repeatDelay", &ColorPicker::repeatDelay)
        .field("repeatInterval", &ColorPicker::repeatInterval)
        .field("onValueChanged", &ColorPicker::onValueChanged)
        .field("onConfirm", &ColorPicker::onConfirm)
        .property("color", &ColorPicker::CurrentColor, &ColorPicker::setCurrentColor)
        .readOnly("hueIndex", &ColorPicker::hueIndex)
        .readOnly("saturationIndex", &ColorPicker::saturationIndex)
        .readOnly("valueIndex", &ColorPicker::valueIndex)
        .method("pickHue", &ColorPicker::pickHue)
        .method("pickShade", &ColorPicker::pickShade)
        .method("stepHue", &ColorPicker::stepHue)
        .method("stepSaturation", &ColorPicker::stepSaturation)
        .method("stepValue", &ColorPicker::stepValue)
        .method("OnNavigate", &ColorPicker::OnNavigate)
        .method("OnSaturation", &ColorPicker::OnSaturation)
        .method("OnConfirm", &ColorPicker::OnConfirm);
}

engine::Color ColorPicker::fromHsv(float h, float s, float v) {
    // Wraps the hue into one turn, so 1.0 gives the same red as 0 and -0.25 becomes 0.75.
    h = h - std::floor(h);
    const float c = v * s;
    // x is the middle channel, rising and falling between 0 and c from one sixth of the turn to
    // the next: h = 1/12 gives h * 6 = 0.5 and x = c / 2, an orange.
    const float x = c * (1.0f - std::fabs(std::fmod(h * 6.0f, 2.0f) - 1.0f));
    const float m = v - c;
    float r = 0, g = 0, b = 0;
    // A tiny negative hue can round to exactly 1.0 in the wrap above; the modulo then sends sector
    // 6 back to sector 0.
    switch (static_cast<int>(h * 6.0f) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1.0f};
}

void ColorPicker::start() { build(); }

void ColorPicker::build() {
    if (built_) return;
    built_ = true;
    // The cell width, hueOf and the row and column arithmetic divide by these counts, so neither
    // may be zero.
    hueSteps = std::max(1, hueSteps);
    shadeSteps = std::max(1, shadeSteps);
    // The click listeners capture this reference and test it before calling into the picker.
    engine::Ref<ColorPicker> self = this;
    // Cells are named with their number ("Shade7", "Hue3") so each can be found by its path.
    const auto cell = [&](std::string name, engine::Vector2 at, float w, float h) -> engine::Image& {
        engine::SceneObject& o = sceneObject().createChild(std::move(name));
        auto& r = o.useTransform<engine::RectTransform>();
        r.setSizeDelta({w, h});
        r.setAnchoredPosition(at);
        return o.addComponent<engine::Image>();
    };
    // With the defaults the square is 5 * 48 = 240 wide and top is 120; the 12 hue cells share
    // that width at 20 each.
    const float square = cellSize * static_cast<float>(shadeSteps);
    const float bar = cellSize * 0.6f;
    const float top = square / 2.0f;
    // The square, centred; the hue bar under it; the swatch to its right.
    for (int row = 0; row < shadeSteps; ++row)
        for (int col = 0; col < shadeSteps; ++col) {
            const int i = row * shadeSteps + col;
            engine::Image& img = cell("Shade" + std::to_string(i), cellAt(row, col), cellSize - 4, cellSize - 4);
            // i is captured by value, since the loop variable is gone by the time a click arrives.
            img.sceneObject().addComponent<engine::Button>().onClick.addListener([self, i] {
                if (self) self->pickShade(i);
            });
            shadeCells_.push_back(img);
        }
    const float hueWidth = square / static_cast<float>(hueSteps);
    for (int i = 0; i < hueSteps; ++i) {
        engine::Image& img = cell("Hue" + std::to_string(i), {-top + hueWidth * (i + 0.5f), -top - bar}, hueWidth - 2, bar);
        img.setColor(fromHsv(hueOf(i), 1, 1));
        img.sceneObject().addComponent<engine::Button>().onClick.addListener([self, i] {
            if (self) self->pickHue(i);
        });
        hueCells_.push_back(img);
    }
    engine::Image& swatch = cell("Current", {top + cellSize * 1.2f, top - cellSize}, cellSize * 1.6f, cellSize * 1.6f);
    swatch.setRaycastTarget(false);
    swatch_ = swatch;
    // A white frame round the picked cell of the square, over the cells, so a pad's steps show.
    engine::SceneObject& marker = sceneObject().createChild("Marker");
    marker_ = marker.useTransform<engine::RectTransform>();
    marker_->setSizeDelta({cellSize, cellSize});
    // Edges 0 and 1 are the horizontal bars, 2 and 3 the vertical ones. Each is longer than the
    // cell by one edge thickness, so the corners close. They lie over the cells and take no
    // raycasts, or they would catch clicks meant for the buttons below.
    const float edge = 4.0f, half = cellSize / 2.0f;
    const engine::Vector2 at[4] = {{0, half}, {0, -half}, {-half, 0}, {half, 0}};
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& bar = marker.createChild("Edge" + std::to_string(i));
        auto& r = bar.useTransform<engine::RectTransform>();
        r.setSizeDelta(i < 2 ? engine::Vector2{cellSize + edge, edge} : engine::Vector2{edge, cellSize + edge});
        r.setAnchoredPosition(at[i]);
        bar.addComponent<engine::Image>().setRaycastTarget(false);
    }
    // A colour set before the build has already moved the indices, so this first paint shows it.
    recolour();
}

engine::Vector2 ColorPicker::cellAt(int row, int col) const {
    const float top = cellSize * static_cast<float>(shadeSteps) / 2.0f;
    // Row 0 is at the top because y falls as the row grows: with 5 cells of 48, row 0, column 0
    // lies at (-96, 96) and row 2, column 2 at (0, 0).
    return {-top + cellSize * (static_cast<float>(col) + 0.5f), top - cellSize * (static_cast<float>(row) + 0.5f)};
}

void ColorPicker::recolour() {
    // The row count comes from the cells that exist, so before build the loop does nothing.
    for (int row = 0; row < static_cast<int>(shadeCells_.size()) / std::max(1, shadeSteps); ++row)
        for (int col = 0; col < shadeSteps; ++col) {
            engine::Image& img = *shadeCells_[static_cast<std::size_t>(row * shadeSteps + col)];
            const bool picked = row == value_ && col == saturation_;
            // The whole square is repainted because its cells all depend on the chosen hue; hue
            // cells keep the colour given in build and only change scale.
            engine::Color c = fromHsv(hueOf(hue_), shadeOf(col), 1.0f - shadeOf(row));
            img.setColor(c);
            img.transform().setLocalScale(picked ? engine::Vector3(1.15f, 1.15f, 1) : engine::Vector3(1, 1, 1));
        }
    if (marker_ && !shadeCells_.empty()) {
        const int picked = value_ * shadeSteps + saturation_;
        marker_->setAnchoredPosition(cellAt(picked / shadeSteps, picked % shadeSteps));
    }
    for (std::size_t i = 0; i < hueCells_.size(); ++i)
        hueCells_[i]->transform().setLocalScale(static_cast<int>(i) == hue_ ? engine::Vector3(1, 1.3f, 1) : engine::Vector3(1, 1, 1));
    if (swatch_) swatch_->setColor(color_);
}

void ColorPicker::changed() {
    // Updated before the repaint and the event, because the swatch reads color_ and a listener
    // asking for CurrentColor must get the value it was sent.
    color_ = fromHsv(hueOf(hue_), shadeOf(saturation_), 1.0f - shadeOf(value_));
    recolour();
    onValueChanged.invoke(color_);
}

void ColorPicker::setCurrentColor(engine::Color c) {
    // The nearest cells: value from the largest channel, saturation from the spread, hue by angle.
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    // Black has no largest channel to divide by, so its saturation is taken as 0.
    const float v = mx, s = mx > 0 ? (mx - mn) / mx : 0.0f;
    float h = 0.0f;
    // A grey has no hue angle and leaves h at 0, which selects hue cell 0. Otherwise h is counted
    // in sixths of a turn from the dominant channel: (1, 0, 0.5) gives -0.5, then -1/12, wrapped
    // to 11/12, which is cell 11 of 12.
    if (mx > mn) {
        if (mx == c.r) h = std::fmod((c.g - c.b) / (mx - mn), 6.0f);
        else if (mx == c.g) h = (c.b - c.r) / (mx - mn) + 2.0f;
        else h = (c.r - c.g) / (mx - mn) + 4.0f;
        h /= 6.0f;
        if (h < 0) h += 1.0f;
    }
    // Rounding can reach hueSteps itself: h = 0.97 with 12 steps gives 11.64, rounds to 12, and
    // the modulo returns it to cell 0.
    hue_ = static_cast<int>(std::lround(h * hueSteps)) % std::max(1, hueSteps);
    saturation_ = static_cast<int>(std::lround(s * (shadeSteps - 1)));
    value_ = static_cast<int>(std::lround((1.0f - v) * (shadeSteps - 1)));
    // The exact colour is kept, not the nearest cell's, so the swatch and CurrentColor show what
    // was set until the next pick or step.
    color_ = c;
    recolour();
}

void ColorPicker::pickHue(int i) {
    if (i < 0 || i >= hueSteps) return;
    hue_ = i;
    changed();
}

void ColorPicker::pickShade(int i) {
    if (i < 0 || i >= shadeSteps * shadeSteps) return;
    // Inverse of the numbering in build: with 5 steps, shade 7 is row 1, column 2.
    value_ = i / shadeSteps;
    saturation_ = i % shadeSteps;
    changed();
}

// The remainder of a negative number is negative in C++, hence the second modulo: from cell 0, one
// step back gives -1, then 11 of 12. The bar therefore wraps round, unlike the square.
void ColorPicker::stepHue(int steps) { pickHue(((hue_ + steps) % hueSteps + hueSteps) % hueSteps); }

void ColorPicker::stepSaturation(int steps) {
    // Stops at the edge of the square; the event is raised even when the clamp leaves the index
    // where it was.
    saturation_ = std::clamp(saturation_ + steps, 0, shadeSteps - 1);
    changed();
}

void ColorPicker::stepValue(int steps) {
    value_ = std::clamp(value_ + steps, 0, shadeSteps - 1);
    changed();
}

// A push past half way counts as held; the first step comes at once.
void ColorPicker::hold(Held& held, float axis, void (ColorPicker::*step)(int)) {
    const int direction = axis > 0.5f ? 1 : axis < -0.5f ? -1 : 0;
    // An axis that reports again on the same side changes nothing, so a stick moving from 0.7 to
    // 0.9 neither steps again nor restarts the wait. Returning to the centre stores 0, which stops
    // the repeats and lets the next push step at once.
    if (direction == held.direction) return;
    held.direction = direction;
    held.wait = repeatDelay;
    if (direction != 0) (this->*step)(direction);
}

void ColorPicker::OnNavigate(const engine::CallbackContext& context) {
    // A cancelled action counts as a centred stick, which releases both directions.
    const engine::Vector2 v = context.canceled() ? engine::Vector2{} : context.readValue<engine::Vector2>();
    hold(hueHeld_, v.x, &ColorPicker::stepHue);
    hold(valueHeld_, -v.y, &ColorPicker::stepValue); // rows go down from full value
}

void ColorPicker::OnSaturation(const engine::CallbackContext& context) {
    hold(saturationHeld_, context.canceled() ? 0.0f : context.readValue<float>(), &ColorPicker::stepSaturation);
}

void ColorPicker::OnConfirm(const engine::CallbackContext& context) {
    if (context.performed()) onConfirm.invoke();
}

void ColorPicker::update() {
    // Unscaled time keeps the repeat rate the same when the game is slowed or paused.
    const float dt = engine::Time::unscaledDeltaTime();
    const auto repeat = [&](Held& held, void (ColorPicker::*step)(int)) {
        if (held.direction == 0) return;
        held.wait -= dt;
        if (held.wait > 0.0f) return;
        // Adding to the wait, not assigning it, carries the overshoot over: a wait of -0.02 with
        // an interval of 0.15 leaves 0.13. At most one step is taken per direction in a frame.
        held.wait += std::max(repeatInterval, 0.01f);
        (this->*step)(held.direction);
    };
    repeat(hueHeld_, &ColorPicker::stepHue);
    repeat(valueHeld_, &ColorPicker::stepValue);
    repeat(saturationHeld_, &ColorPicker::stepSaturation);
}

// Without this, a direction held at the time of hiding would go on repeating once updates resume.
void ColorPicker::onDisable() { hueHeld_ = valueHeld_ = saturationHeld_ = Held{}; }

} // namespace packages
