/*
 * Enters the avatar types in the type registry and arranges for their shared instances to be
 * cleared. Both happen in one call to registerAvatarTypes: the types are added at once, while the
 * clearing is a callback left with ResetRegistry to run later.
 */
#include "game/avatar/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/avatar/AnimationDefiner.h"
#include "game/avatar/AnimationSequenceDefiner.h"
#include "game/avatar/AvatarWeightHandler.h"
#include "game/avatar/FootstepsManager.h"
#include "game/avatar/IkHandler.h"
#include "game/avatar/JeepWash.h"
#include "game/avatar/MyAnimatorController.h"
#include "game/avatar/OnStateExitOfAnimation.h"
#include "game/avatar/PlayerAnimationAndPositionHandler.h"
#include "game/avatar/RandomBehaviour.h"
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
    registry.add<PlayerAnimationAndPositionHandler>();
    registry.add<AnimationSequenceDefiner>();
    registry.add<AnimationDefiner>();
    registry.add<OnStateExitOfAnimation>();
    registry.add<RandomBehaviour>();
    registry.add<AvatarWeightHandler>();
    registry.add<MyAnimatorController>();
    registry.add<IkHandler>();
    registry.add<FootstepsManager>();
    registry.add<ThirdPersonNavMeshFollow>();
    registry.add<JeepWash>();
    registry.add<RandomPoints>();
    registry.add<TrainMove>();
    registry.add<TyreSpin>();
    registry.add<RotationHandler>();
    registry.add<SpringHandler>();
    registry.add<ObjectMovement>();
    registry.add<OnClickCanvasButton>();

    // These Instance references are static, so they belong to the process and not to a world.
    // Without the reset they would still hold whatever the last world put there. A further type in
    // this list that gains a static Instance needs its own line here.
    engine::ResetRegistry::add([] {
        ObjectMovement::Instance.reset();
        PlayerAnimationAndPositionHandler::Instance.reset();
        AvatarWeightHandler::Instance.reset();
    });
}

} // namespace game
