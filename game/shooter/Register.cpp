#include "game/shooter/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/Reflection.h"
#include "game/shooter/AnimationReceiver.h"
#include "game/shooter/AudioManagerService.h"
#include "game/shooter/BoltBehaviour.h"
#include "game/shooter/CharacterAnimationEventHandler.h"
#include "game/shooter/CharacterDemonstration.h"
#include "game/shooter/CharacterKinematics.h"
#include "game/shooter/CopyTransform.h"
#include "game/shooter/FaceCamera.h"
#include "game/shooter/PlaySoundBehaviour.h"
#include "game/shooter/PlaySoundCharacterBehaviour.h"
#include "game/shooter/ServiceLocator.h"
#include "game/shooter/TimeHandler.h"
#include "game/shooter/WeaponAnimationEventHandler.h"

namespace game {

void registerShooterTypes(engine::TypeRegistry& registry) {
    registry.add<AudioManagerService>();
    registry.add<TimeHandler>();
    // The arms: animation events, state callbacks, the hands' kinematics and two transform helpers.
    registry.add<CharacterAnimationEventHandler>();
    registry.add<WeaponAnimationEventHandler>();
    registry.add<AnimationReceiver>();
    registry.add<CharacterDemonstration>();
    registry.add<BoltBehaviour>();
    registry.add<PlaySoundBehaviour>();
    registry.add<PlaySoundCharacterBehaviour>();
    registry.add<CharacterKinematics>();
    registry.add<CopyTransform>();
    registry.add<FaceCamera>();
    // A new world starts without a registry, as a new process would; its start-up makes one.
    static const bool resetAdded = [] {
        engine::ResetRegistry::add([] { ServiceLocator::Reset(); });
        return true;
    }();
    (void)resetAdded;
}

} // namespace game
