#include "game/narrative/Register.h"

#include "engine/data/TypeRegistry.h"
#include "game/narrative/CameraLookAtTarget.h"
#include "game/narrative/CameraPositionController.h"
#include "game/narrative/CameraTransformsWithType.h"
#include "game/narrative/StartingAnimHandler.h"
#include "game/narrative/UIPopUpAnimationHandler.h"

namespace game {

void registerNarrativeTypes(engine::TypeRegistry& registry) {
    registry.add<CameraTransformsWithType>();
    registry.add<CameraLookAtTarget>();
    registry.add<CameraPositionController>();
    registry.add<StartingAnimHandler>();
    registry.add<UIPopUpAnimationHandler>();
}

} // namespace game
