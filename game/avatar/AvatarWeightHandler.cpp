/*
 * Moves full weight from one animator layer to another, using lastUsedLayer to know which one to
 * lower.
 */
#include "game/avatar/AvatarWeightHandler.h"

namespace game {

void AvatarWeightHandler::describe(engine::TypeBuilder<AvatarWeightHandler>& t) {
    t.field("anim", &AvatarWeightHandler::anim)
        .state("lastUsedLayer", &AvatarWeightHandler::lastUsedLayer)
        .method("setWeight", static_cast<void (AvatarWeightHandler::*)(int)>(&AvatarWeightHandler::setWeight))
        .method("ReverseWeight", static_cast<void (AvatarWeightHandler::*)()>(&AvatarWeightHandler::ReverseWeight))
        .method("ReverseWeight", static_cast<void (AvatarWeightHandler::*)(int)>(&AvatarWeightHandler::ReverseWeight));
}

// Lowering comes before raising, so choosing the layer already in use still ends at weight 1; the
// reverse order would leave it at 0.
void AvatarWeightHandler::setWeight(int layerIndex) {
    anim->setLayerWeight(lastUsedLayer, 0.0f);
    anim->setLayerWeight(layerIndex, 1.0f);
    lastUsedLayer = layerIndex;
}

void AvatarWeightHandler::ReverseWeight() { anim->setLayerWeight(lastUsedLayer, 0.0f); }

void AvatarWeightHandler::ReverseWeight(int layerIndex) { anim->setLayerWeight(layerIndex, 0.0f); }

// Works on the animator passed in and leaves lastUsedLayer alone, so a later switch will not lower
// this layer.
void AvatarWeightHandler::setWeight(engine::Animator& animator, int layerIndex) { animator.setLayerWeight(layerIndex, 1.0f); }

} // namespace game
