#pragma once

#include "engine/core/Ref.h"
#include "game/shooter/IGameService.h"

namespace game {

class CharacterBehaviour;

// Finds the player character.
class IGameModeService : public IGameService {
public:
    // The player character of the loaded scenes; empty when there is none.
    virtual engine::Ref<CharacterBehaviour> GetPlayerCharacter() = 0;
};

} // namespace game
