/*
 * Plays one random impact sound and removes the object after `despawnTimer` seconds. The timer
 * starts before the sound is looked at, so the object goes away even when it has no source or no
 * sounds.
 */
#include "game/weapons/ImpactScript.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/shooter/UtilitiesArrays.h"

namespace game {

void ImpactScript::describe(engine::TypeBuilder<ImpactScript>& t) {
    t.field("despawnTimer", &ImpactScript::despawnTimer)
        .field("impactSounds", &ImpactScript::impactSounds)
        .field("audioSource", &ImpactScript::audioSource);
}

void ImpactScript::start() {
    startRoutine("DespawnTimer", DespawnTimer());
    engine::AudioSource* source = audioSource.get();
    // The list is tested first because GetRandom throws on an empty one.
    if (source && UtilitiesArrays::IsValid(impactSounds)) {
        source->setClip(UtilitiesArrays::GetRandom(impactSounds));
        source->play();
    }
}

engine::Routine ImpactScript::DespawnTimer() {
    co_await engine::seconds(despawnTimer);
    engine::World::current().destroy(sceneObject());
}

} // namespace game
