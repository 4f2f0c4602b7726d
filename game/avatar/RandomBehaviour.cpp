/*
 * Gives a group of animator states variety by rolling a new number on each entry.
 */
#include "game/avatar/RandomBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/math/Random.h"

namespace game {

void RandomBehaviour::onGroupEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // The upper bound is exclusive: with range 3 the draw is 1, 2 or 3.
    animator.setInteger(parameter, engine::Random::range(1, range + 1));
}

} // namespace game
