/*
 * Connects the colour picker to the body material of the vehicle shown in the garage and keeps the
 * chosen colour as text. After a short delay changeValue picks the starting colour, subscribes to
 * the picker and then pushes that colour to the material and the picker. From then on each picker
 * change goes through the listener, which tints the material and stores the colour.
 */
#include "game/garage/ColorPickerTester.h"

#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "game/app/PrefsConstants.h"
#include "game/garage/GarageManager.h"

#include <cmath>
#include <cstdio>

namespace game {

void ColorPickerTester::describe(engine::TypeBuilder<ColorPickerTester>& t) {
    t.state("material", &ColorPickerTester::material)
        .field("picker", &ColorPickerTester::picker)
        .state("Color", &ColorPickerTester::Color)
        .method("changeValue", &ColorPickerTester::changeValue);
}

std::string ColorPickerTester::toHex(engine::Color c) {
    // Clamping comes first so that each channel fits two hex digits: 0.5 gives 127.5, rounded to
    // 128 or "80", and 1.7 gives "ff".
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

std::optional<engine::Color> ColorPickerTester::fromHex(const std::string& text) {
    unsigned r = 0, g = 0, b = 0;
    // The length check turns away an empty or cut-off value before parsing. "#80ff00" yields 128,
    // 255 and 0, so red becomes about 0.502; alpha is not stored and comes back as 1.
    if (text.size() != 7 || std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) return std::nullopt;
    return engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

void ColorPickerTester::awake() { Instance = this; }

void ColorPickerTester::start() { invoke("changeValue", attachDelaySeconds); }

void ColorPickerTester::changeValue() {
    if (GarageManager::Instance) {
        const GarageManager& garage = *GarageManager::Instance;
        material = garage.selectedCarWithProps.bodyMaterial;
        Color = garage.selectedCarWithProps.defaultColor;
        // A tint kept for this vehicle comes back in place of its own colour.
        const auto kept = engine::Prefs::get(PrefsConstants::VEHICLE_COLOR_PREF(std::to_string(garage.selectedCarIndex)));
        if (auto tint = fromHex(kept)) Color = *tint;
        if (material) material->setColor("_EmissionColor", Color);
    }
    // The listener holds a reference it can test, not a bare this, because the picker may call it
    // after this object is gone.
    engine::Ref<ColorPickerTester> self = this;
    picker->onValueChanged.addListener([self](const engine::Color& c) {
        if (!self) return;
        if (self->material) {
            self->material->setColor(c);
            self->material->setColor("_EmissionColor", c);
        }
        engine::Console::log("in color picker");
        if (GarageManager::Instance)
            engine::Prefs::set(PrefsConstants::VEHICLE_COLOR_PREF(std::to_string(GarageManager::Instance->selectedCarIndex)),
                               toHex(c));
    });
    if (material) material->setColor(Color);
    picker->setCurrentColor(Color);
}

} // namespace game
