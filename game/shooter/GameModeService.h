#pragma once

#include "engine/core/Ref.h"
#include "game/shooter/IGameModeService.h"

namespace game {

// Finds the player character and keeps it until it disappears with its scene.
class GameModeService : public IGameModeService {
public:
    // The cached character while it lives; otherwise the first active component derived from
    // CharacterBehaviour in the loaded scenes, cached (empty when there is none).
    engine::Ref<CharacterBehaviour> GetPlayerCharacter() override;

private:
    engine::Ref<CharacterBehaviour> playerCharacter;
};

} // namespace game
