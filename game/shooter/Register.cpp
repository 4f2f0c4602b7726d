/*
 * Lists the concrete first-person types that a type registry is to know, and ties the service
 * registry's lifetime to the engine's reset. The types are added on each call to whichever
 * registry is passed in, while the reset hook is added a single time per process. Adding a type
 * creates no object and registers no service; service instances go through ServiceLocator
 * separately.
 */
#include "game/shooter/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/Reflection.h"
#include "game/shooter/AnimationReceiver.h"
#include "game/shooter/AudioManagerService.h"
#include "game/shooter/BoltBehaviour.h"
#include "game/shooter/CameraHeight.h"
#include "game/shooter/CameraLook.h"
#include "game/shooter/Character.h"
#include "game/shooter/CharacterAnimationEventHandler.h"
#include "game/shooter/CharacterDemonstration.h"
#include "game/shooter/CharacterKinematics.h"
#include "game/shooter/CopyTransform.h"
#include "game/shooter/CrouchingInput.h"
#include "game/shooter/DisplayAnimationName.h"
#include "game/shooter/DisplayMaterialName.h"
#include "game/shooter/EventInteractable.h"
#include "game/shooter/FaceCamera.h"
#include "game/shooter/FootstepPlayer.h"
#include "game/shooter/FootstepSurfaces.h"
#include "game/shooter/Interactor.h"
#include "game/shooter/LaserToggleInput.h"
#include "game/shooter/LeaningInput.h"
#include "game/shooter/LowerWeapon.h"
#include "game/shooter/Movement.h"
#include "game/shooter/PlaySoundBehaviour.h"
#include "game/shooter/PlaySoundCharacterBehaviour.h"
#include "game/shooter/PortalTeleport.h"
#include "game/shooter/ServiceLocator.h"
#include "game/shooter/TimeHandler.h"
#include "game/shooter/WallAvoidance.h"
#include "game/shooter/WeaponAnimationEventHandler.h"

namespace game {

// A new concrete component or state callback of this group needs its own line here and its full
// header above. Abstract bases such as MovementBehaviour are left out, since their pure virtual
// functions mean they cannot be created.
void registerShooterTypes(engine::TypeRegistry& registry) {
    registry.add<AudioManagerService>();
    registry.add<TimeHandler>();
    registry.add<Character>();
    // The arms: animation events, state callbacks, the hands' kinematics and two transform helpers.
    registry.add<CharacterAnimationEventHandler>();
    registry.add<WeaponAnimationEventHandler>();
    registry.add<AnimationReceiver>();
    registry.add<CharacterDemonstration>();
    registry.add<BoltBehaviour>();
    // This type and the next are state callbacks, run by an animator on entering a state, not
    // behaviours on a scene object.
    registry.add<PlaySoundBehaviour>();
    registry.add<PlaySoundCharacterBehaviour>();
    registry.add<CharacterKinematics>();
    registry.add<CopyTransform>();
    registry.add<FaceCamera>();
    // Around the character: its movement, look, helpers, interaction and portals.
    registry.add<Movement>();
    registry.add<CameraLook>();
    registry.add<CameraHeight>();
    registry.add<WallAvoidance>();
    registry.add<FootstepPlayer>();
    // One surface and the surfaces type below are separate types, so each needs its own entry.
    registry.add<FootstepSurface>();
    registry.add<FootstepSurfaces>();
    registry.add<CrouchingInput>();
    registry.add<LeaningInput>();
    registry.add<LaserToggleInput>();
    registry.add<LowerWeapon>();
    registry.add<Interactor>();
    registry.add<EventInteractable>();
    registry.add<PortalTeleport>();
    registry.add<DisplayAnimationName>();
    registry.add<DisplayMaterialName>();
    // A new world starts without a registry, as a new process would; its start-up makes one.
    static const bool resetAdded = [] {
        // Runs inside the initialiser of a function-local static, so a second call to this
        // function, say with another registry, does not add the hook again. The lambda captures
        // nothing and therefore stays valid after this function returns.
        engine::ResetRegistry::add([] { ServiceLocator::Reset(); });
        return true;
    }();
    (void)resetAdded;
}

} // namespace game
