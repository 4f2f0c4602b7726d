/*
 * Runs an explosion effect from start: two routines run side by side, one to destroy the object
 * and one to switch the light on and off, while a random sound plays. The routines do not depend
 * on the sound, so a missing source or an empty list only makes the effect silent.
 */
#include "game/weapons/ExplosionScript.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/shooter/UtilitiesArrays.h"

namespace game {

void ExplosionScript::describe(engine::TypeBuilder<ExplosionScript>& t) {
    t.field("despawnTime", &ExplosionScript::despawnTime)
        .field("lightDuration", &ExplosionScript::lightDuration)
        .field("lightFlash", &ExplosionScript::lightFlash)
        .field("explosionSounds", &ExplosionScript::explosionSounds)
        .field("audioSource", &ExplosionScript::audioSource);
}

void ExplosionScript::start() {
    startRoutine("DestroyTimer", DestroyTimer());
    startRoutine("LightFlash", LightFlash());
    engine::AudioSource* source = audioSource.get();
    // GetRandom throws on an empty list, so IsValid has to come first.
    if (source && UtilitiesArrays::IsValid(explosionSounds)) {
        source->setClip(UtilitiesArrays::GetRandom(explosionSounds));
        source->play();
    }
}

engine::Routine ExplosionScript::DestroyTimer() {
    co_await engine::seconds(despawnTime);
    engine::World::current().destroy(sceneObject());
}

engine::Routine ExplosionScript::LightFlash() {
    if (engine::Light* light = lightFlash.get()) light->setEnabled(true);
    co_await engine::seconds(lightDuration);
    // The light is fetched again because it may have gone during the wait.
    if (engine::Light* light = lightFlash.get()) light->setEnabled(false);
}

} // namespace game
