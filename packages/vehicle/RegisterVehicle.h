#pragma once

namespace engine { class TypeRegistry; }

namespace packages {

// Registers the vehicle package: VehicleController (with its VehicleWheel records) and VehicleCamera.
void registerVehicleTypes(engine::TypeRegistry& registry);

} // namespace packages
