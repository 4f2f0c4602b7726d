/*
 * Passes the casing event of an animation on to the weapon, which awake looks up once and keeps;
 * when there is no weapon, the event does nothing.
 */
#include "game/shooter/WeaponAnimationEventHandler.h"

#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game {

void WeaponAnimationEventHandler::describe(engine::TypeBuilder<WeaponAnimationEventHandler>& t) {
    t.state("weapon", &WeaponAnimationEventHandler::weapon)
        .method("OnEjectCasing", &WeaponAnimationEventHandler::OnEjectCasing);
}

void WeaponAnimationEventHandler::awake() { weapon = sceneObject().getComponent<WeaponBehaviour>(); }

void WeaponAnimationEventHandler::OnEjectCasing() {
    if (WeaponBehaviour* w = weapon.get()) w->EjectCasing();
}

} // namespace game
