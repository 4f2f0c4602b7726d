#include "packages/Register.h"

#include "packages/fps_controller/RegisterFpsController.h"
#include "packages/touch/RegisterTouch.h"

namespace packages {

void registerPackageTypes(engine::TypeRegistry& registry) {
    registerTouchTypes(registry);
    registerFpsControllerTypes(registry);
}

} // namespace packages
