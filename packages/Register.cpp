/*
 * Passes one type registry to the register function of each bundled package in turn. A new package
 * needs both its include and its call added here.
 */
#include "packages/Register.h"

#include "packages/color_picker/RegisterColorPicker.h"
#include "packages/explosion/RegisterExplosion.h"
#include "packages/fps_controller/RegisterFpsController.h"
#include "packages/touch/RegisterTouch.h"
#include "packages/vehicle/RegisterVehicle.h"

namespace packages {

void registerPackageTypes(engine::TypeRegistry& registry) {
    registerTouchTypes(registry);
    registerFpsControllerTypes(registry);
    registerVehicleTypes(registry);
    registerExplosionTypes(registry);
    registerColorPickerTypes(registry);
}

} // namespace packages
