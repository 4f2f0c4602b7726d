#include "game/audio/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/audio/EngineSound.h"
#include "game/audio/SoundsHandler.h"

namespace game {

void registerScriptedSoundTypes(engine::TypeRegistry& registry) {
    registry.add<SoundsDetails>();
    registry.add<SoundsAnimations>();
    registry.add<SoundsLoops>();
    registry.add<SoundsHandler>();
    registry.add<EngineSound>();

    // A new world starts as a new process would: no instance.
    engine::ResetRegistry::add([] { SoundsHandler::Instance.reset(); });
}

} // namespace game
