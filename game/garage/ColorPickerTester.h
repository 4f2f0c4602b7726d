#pragma once

#include "engine/data/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "packages/color_picker/ColorPicker.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

// Tints the shown vehicle's body with the colour picker. The tint changes the shared body
// material, so every object drawn with it shows the tint; it is also kept for the vehicle under
// "VehicleColorPref" and the vehicle index ("#rrggbb"), and comes back the next time the garage
// attaches the picker to that vehicle.
class ColorPickerTester : public engine::Behaviour {
public:
    static inline engine::Ref<ColorPickerTester> Instance;
    static constexpr float attachDelaySeconds = 0.01f; // after the garage has shown its first vehicle

    std::shared_ptr<engine::Material> material;
    engine::Ref<packages::ColorPicker> picker;
    engine::Color Color = engine::Color::white();

    static void describe(engine::TypeBuilder<ColorPickerTester>& t);
    static std::string toHex(engine::Color c);
    static std::optional<engine::Color> fromHex(const std::string& text);

    // On creation.
    void awake() override;
    // Once before the first frame: the picker is attached a moment later.
    void start() override;

    // Attaches the picker to the shown vehicle's body material (each call subscribes once more).
    void changeValue();
};

} // namespace game
