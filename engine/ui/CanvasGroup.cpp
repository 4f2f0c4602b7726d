/*
 * Stores the settings of one group and works out what a chain of nested groups adds up to for an
 * object. The setters for interaction and raycasts also tell the UiSystem that the usable controls
 * may have changed, while alpha is only stored and gets read when effectAt runs.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable)
        .property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts)
        .property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::setIgnoreParentGroups)
        .method("setAlpha", &CanvasGroup::setAlpha)
        .method("setInteractable", &CanvasGroup::setInteractable)
        .method("setBlocksRaycasts", &CanvasGroup::setBlocksRaycasts)
        .method("setEnabled", &Behaviour::setEnabled);
}

void CanvasGroup::setAlpha(float alpha) { alpha_ = mathf::clamp01(alpha); }

// Which controls the keyboard can reach follows what the pointer can use.
void CanvasGroup::setInteractable(bool v) {
    interactable_ = v;
    // With no current world there is no UiSystem to tell, so the value is only stored.
    if (World* world = World::currentOrNull()) world->system<UiSystem>().controlsChanged();
}

void CanvasGroup::setBlocksRaycasts(bool v) {
    blocksRaycasts_ = v;
    if (World* world = World::currentOrNull()) world->system<UiSystem>().controlsChanged();
}

// Walks from the object up to the root. Enabled groups of alpha 0.5 on the object and 0.5 on its
// parent give 0.25; if the lower one ignores parent groups, the walk ends there with 0.5.
CanvasGroup::Effect CanvasGroup::effectAt(const SceneObject& object) {
    Effect e;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            e.alpha *= g->alpha_;
            if ((!g->interactable_ || !g->blocksRaycasts_) && !e.blocker) e.blocker = g;
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        // Tested after all the object's components, so a second group beside the ignoring one
        // still counts.
        if (stop) break;
    }
    return e;
}

} // namespace engine
