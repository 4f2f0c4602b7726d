#pragma once

#include "engine/data/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace game {

// On a drivable vehicle of the levels: paints its body parts in the tint the garage kept for the
// selected vehicle ("VehicleColorPref" and the "SelectedVehicle" index), on their own material
// instances so nothing else drawn with the body material changes. No kept tint: the vehicle's own.
class SelectedVehicleTint : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Renderer>> bodyParts;
    bool tinted = false; // a kept tint was applied
    engine::Color appliedTint = engine::Color::white();

    static void describe(engine::TypeBuilder<SelectedVehicleTint>& t);

    // On creation.
    void awake() override;
};

} // namespace game
