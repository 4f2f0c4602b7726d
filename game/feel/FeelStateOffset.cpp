/*
 * Binds a stance's offsets to reflection together with their springs; location and rotation have
 * separate settings, so each can be tuned without moving the other.
 */
#include "game/feel/FeelStateOffset.h"

#include "engine/data/Reflection.h"

namespace game {

void FeelStateOffset::describe(engine::TypeBuilder<FeelStateOffset>& t) {
    t.field("offsetLocation", &FeelStateOffset::offsetLocation)
        .field("springSettingsLocation", &FeelStateOffset::springSettingsLocation)
        .field("offsetRotation", &FeelStateOffset::offsetRotation)
        .field("springSettingsRotation", &FeelStateOffset::springSettingsRotation);
}

} // namespace game
