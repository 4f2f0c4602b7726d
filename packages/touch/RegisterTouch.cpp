/*
 * Registers the four touch components in the given type registry, among them
 * TouchControlsVisibility, which fades controls instead of handling a finger.
 */
#include "packages/touch/RegisterTouch.h"

#include "engine/data/TypeRegistry.h"
#include "packages/touch/Joystick.h"
#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchControlsVisibility.h"
#include "packages/touch/TouchPad.h"

namespace packages {

void registerTouchTypes(engine::TypeRegistry& registry) {
    registry.add<Joystick>();
    registry.add<TouchPad>();
    registry.add<TouchButton>();
    registry.add<TouchControlsVisibility>();
}

} // namespace packages
