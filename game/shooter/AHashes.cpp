/*
 * Hands out one immutable table, a function-local static whose fields are hashed during its
 * construction.
 */
#include "game/shooter/AHashes.h"

#include "engine/anim/Animator.h"

namespace game {

const AHashes& AHashes::Get() {
    static const AHashes table;
    return table;
}

int AHashes::Hash(std::string_view name) { return engine::Animator::stringToHash(name); }

} // namespace game
