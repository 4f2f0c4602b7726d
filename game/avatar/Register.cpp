#include "game/avatar/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/avatar/JeepWash.h"
#include "game/avatar/ObjectMovement.h"
#include "game/avatar/OnClickCanvasButton.h"
#include "game/avatar/RandomPoints.h"
#include "game/avatar/RotationHandler.h"
#include "game/avatar/SpringHandler.h"
#include "game/avatar/ThirdPersonNavMeshFollow.h"
#include "game/avatar/TrainMove.h"
#include "game/avatar/TyreSpin.h"

namespace game {

void registerAvatarTypes(engine::TypeRegistry& registry) {
    registry.add<ThirdPersonNavMeshFollow>();
    registry.add<JeepWash>();
    registry.add<RandomPoints>();
    registry.add<TrainMove>();
    registry.add<TyreSpin>();
    registry.add<RotationHandler>();
    registry.add<SpringHandler>();
    registry.add<ObjectMovement>();
    registry.add<OnClickCanvasButton>();

    engine::ResetRegistry::add([] { ObjectMovement::Instance.reset(); });
}

} // namespace game
