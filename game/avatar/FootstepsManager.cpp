/*
 * Runs a repeating colour pattern along a trail of footprint sprites. The first enabling gathers
 * the sprites, and each enabling starts the highlight routine, which paints the trail, advances
 * currentStepIndex and waits. paint reads that shared index to decide which sprite of each group
 * gets the selection colour.
 */
#include "game/avatar/FootstepsManager.h"

#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void FootstepsManager::describe(engine::TypeBuilder<FootstepsManager>& t) {
    t.field("selectionColor", &FootstepsManager::selectionColor)
        .field("defaultColor", &FootstepsManager::defaultColor)
        .state("changeMaterialColorTime", &FootstepsManager::changeMaterialColorTime)
        .state("numberOfStepsInAChunk", &FootstepsManager::numberOfStepsInAChunk)
        .state("currentStepIndex", &FootstepsManager::currentStepIndex)
        .method("highlight", &FootstepsManager::highlight);
}

// Walks up from the object to this one, testing each own flag on the way. This object's flag is
// not tested, since the loop stops on reaching it.
bool FootstepsManager::switchedOnBelowUs(const engine::SceneObject& object) const {
    for (const engine::Transform* t = &object.transform(); t && t != &transform(); t = t->parent())
        if (!t->sceneObject().activeSelf()) return false;
    return true;
}

void FootstepsManager::onEnable() {
    // The list is built once; sprites switched on after the first enabling do not join it.
    if (!collected_) {
        collected_ = true;
        footSteps.clear();
        // Children switched on, by their own flags: this runs while the scene is still waking up.
        for (engine::SpriteRenderer* r : sceneObject().getComponentsInChildren<engine::SpriteRenderer>(true))
            if (switchedOnBelowUs(r->sceneObject())) footSteps.emplace_back(r);
    }
    startRoutine(highlight());
}

// Ends the endless highlight loop, so the next enabling does not add a second one stepping the
// same index.
void FootstepsManager::onDisable() { stopAllRoutines(); }

// Every pair colours its footprint at currentStepIndex; an odd last one goes with the firsts.
void FootstepsManager::paint() {
    const int count = static_cast<int>(footSteps.size());
    const int chunk = numberOfStepsInAChunk > 0 ? numberOfStepsInAChunk : 1;
    // Integer division drops the incomplete group: 5 footprints in chunks of 2 give 5 / 2 * 2 = 4,
    // so footprint 4 is the leftover and is selected only when the index is 0.
    const int grouped = count / chunk * chunk;
    for (int i = 0; i < count; ++i) {
        engine::SpriteRenderer* footprint = footSteps[static_cast<std::size_t>(i)].get();
        if (!footprint) continue;
        const bool selected = i < grouped ? i % chunk == currentStepIndex : currentStepIndex == 0;
        footprint->material().setColor(selected ? selectionColor : defaultColor);
    }
}

engine::Routine FootstepsManager::highlight() {
    currentStepIndex = 0;
    while (true) {
        paint();
        // Advances before the wait, so between paints the index already names the next position. A
        // chunk size of 0 or less counts as 1, which keeps the modulo from dividing by zero.
        currentStepIndex = (currentStepIndex + 1) % (numberOfStepsInAChunk > 0 ? numberOfStepsInAChunk : 1);
        co_await engine::seconds(changeMaterialColorTime);
    }
}

} // namespace game
