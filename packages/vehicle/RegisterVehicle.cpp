/*
 * Adds the vehicle controller and its chase camera to the type registry the caller passes in.
 */
#include "packages/vehicle/RegisterVehicle.h"

#include "engine/data/TypeRegistry.h"
#include "packages/vehicle/VehicleCamera.h"
#include "packages/vehicle/VehicleController.h"

namespace packages {

void registerVehicleTypes(engine::TypeRegistry& registry) {
    registry.add<VehicleController>();
    registry.add<VehicleCamera>();
}

} // namespace packages
