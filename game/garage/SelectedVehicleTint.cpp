/*
 * On creation, reads the index of the selected vehicle, then the colour kept under that index, and
 * paints the listed body parts with it. The prefs are read only at that point, so a tint kept
 * later does not reach a vehicle already awake.
 */
#include "game/garage/SelectedVehicleTint.h"

#include "engine/prefs/Prefs.h"
#include "game/app/PrefsConstants.h"
#include "game/garage/ColorPickerTester.h"

namespace game {

void SelectedVehicleTint::describe(engine::TypeBuilder<SelectedVehicleTint>& t) {
    t.field("bodyParts", &SelectedVehicleTint::bodyParts)
        .state("tinted", &SelectedVehicleTint::tinted)
        .state("appliedTint", &SelectedVehicleTint::appliedTint);
}

void SelectedVehicleTint::awake() {
    const int selected = engine::Prefs::get(PrefsConstants::SELECTED_PLAYER);
    const auto tint = ColorPickerTester::fromHex(engine::Prefs::get(PrefsConstants::VEHICLE_COLOR_PREF(std::to_string(selected))));
    // Without a usable colour nothing is touched: tinted stays false and appliedTint stays white.
    if (!tint) return;
    for (const auto& part : bodyParts) {
        if (!part) continue;
        engine::Material& own = part->material(); // the part's own instance
        own.setColor(*tint);
        own.setColor("_EmissionColor", *tint);
    }
    // Records that a tint was found, even if bodyParts is empty.
    tinted = true;
    appliedTint = *tint;
}

} // namespace game
