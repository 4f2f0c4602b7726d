/*
 * Searches the current world only while the cached reference is empty, so a failed search is
 * repeated on the next call.
 */
#include "game/shooter/GameModeService.h"

#include "engine/scene/World.h"
#include "game/shooter/CharacterBehaviour.h"

namespace game {

engine::Ref<CharacterBehaviour> GameModeService::GetPlayerCharacter() {
    if (!playerCharacter) {
        engine::World* world = engine::World::currentOrNull();
        playerCharacter = world ? world->findObjectOfType<CharacterBehaviour>() : nullptr;
    }
    return playerCharacter;
}

} // namespace game
