/*
 * Filters an object's trigger callbacks by tag and forwards those that pass to authored events.
 * Each callback goes through accepts, then raises its counter, then invokes its event, so a
 * handler already sees the current moment counted.
 */
#include "engine/physics/TriggerEvents.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

void TriggerEvents::describe(TypeBuilder<TriggerEvents>& t) {
    t.field("tags", &TriggerEvents::tags)
        .field("onEnter", &TriggerEvents::onEnter)
        .field("onStay", &TriggerEvents::onStay)
        .field("onExit", &TriggerEvents::onExit)
        .state("enterCount", &TriggerEvents::enterCount)
        .state("stayCount", &TriggerEvents::stayCount)
        .state("exitCount", &TriggerEvents::exitCount)
        .state("lastOther", &TriggerEvents::lastOther)
        .method("setEnabled", &Behaviour::setEnabled);
}

// Not a pure test: it records lastOther when it succeeds, so call it once per moment. An empty tag
// list lets every collider through, and a refused one leaves lastOther as it was.
bool TriggerEvents::accepts(const Collider& other) {
    if (!enabled()) return false;
    const std::string& tag = other.sceneObject().tag();
    if (!tags.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) return false;
    lastOther = other.sceneObject().name();
    return true;
}

void TriggerEvents::onTriggerEnter(Collider& other) {
    if (!accepts(other)) return;
    ++enterCount;
    onEnter.invoke();
}

void TriggerEvents::onTriggerStay(Collider& other) {
    if (!accepts(other)) return;
    ++stayCount;
    onStay.invoke();
}

void TriggerEvents::onTriggerExit(Collider& other) {
    if (!accepts(other)) return;
    ++exitCount;
    onExit.invoke();
}

} // namespace engine
