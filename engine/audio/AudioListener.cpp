/*
 * Reports listeners to the world's AudioSystem as they are enabled and disabled, and keeps the
 * global volume within 0..1.
 */
#include "engine/audio/AudioListener.h"

#include "engine/data/Reflection.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"
#include "engine/scene/World.h"

namespace engine {

void AudioListener::setVolume(float volume) { volume_ = mathf::clamp01(volume); }

void AudioListener::onEnable() { World::current().system<AudioSystem>().listenerEnabled(*this); }

void AudioListener::onDisable() {
    // Either lookup can give null; there is then nothing to unregister from.
    if (World* w = World::currentOrNull())
        if (AudioSystem* s = w->findSystem<AudioSystem>()) s->listenerDisabled(*this);
}

} // namespace engine
