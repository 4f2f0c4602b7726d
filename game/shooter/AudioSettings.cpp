/*
 * Registers the three playback values under their field names, which authored data must use to set
 * them.
 */
#include "game/shooter/AudioSettings.h"

#include "engine/data/Reflection.h"

namespace game {

void AudioSettings::describe(engine::TypeBuilder<AudioSettings>& t) {
    t.field("automaticCleanup", &AudioSettings::automaticCleanup)
        .field("volume", &AudioSettings::volume)
        .field("spatialBlend", &AudioSettings::spatialBlend);
}

} // namespace game
