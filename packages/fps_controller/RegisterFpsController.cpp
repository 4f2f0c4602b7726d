/*
 * Adds FirstPersonController, the one type this package registers, to the type registry the caller
 * passes in.
 */
#include "packages/fps_controller/RegisterFpsController.h"

#include "engine/data/TypeRegistry.h"
#include "packages/fps_controller/FirstPersonController.h"

namespace packages {

void registerFpsControllerTypes(engine::TypeRegistry& registry) { registry.add<FirstPersonController>(); }

} // namespace packages
