/*
 * Schedules every authored entry at creation. Destroy goes to the world's own delayed destroy,
 * while activating, deactivating and reloading each get a routine of their own that waits and then
 * acts. The waits run side by side, so list order does not decide which effect comes first.
 */
#include "game/mission/TimedObjectActivator.h"

#include "engine/data/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace game {

std::span<const engine::EnumMember<TimedObjectActivator::Action>> enumMembers(TimedObjectActivator::Action) {
    using A = TimedObjectActivator::Action;
    // Static because the returned span only points at the array; an ordinary local would be gone
    // on return.
    static constexpr engine::EnumMember<A> m[] = {{"Activate", A::Activate},
                                                  {"Deactivate", A::Deactivate},
                                                  {"Destroy", A::Destroy},
                                                  {"ReloadLevel", A::ReloadLevel},
                                                  {"Call", A::Call}};
    return m;
}

void TimedObjectActivator::Entry::describe(engine::TypeBuilder<Entry>& t) {
    t.field("target", &Entry::target).field("action", &Entry::action).field("delay", &Entry::delay);
}

void TimedObjectActivator::Entries::describe(engine::TypeBuilder<Entries>& t) { t.field("entries", &Entries::entries); }

void TimedObjectActivator::describe(engine::TypeBuilder<TimedObjectActivator>& t) {
    t.field("entries", &TimedObjectActivator::entries);
}

void TimedObjectActivator::awake() {
    for (const Entry& entry : entries.entries) {
        switch (entry.action) {
        case Action::Activate:
        case Action::Deactivate:
        case Action::ReloadLevel: startRoutine(actAfterDelay(entry)); break;
        // The target is dereferenced now, not after the delay, so it must exist at creation; the
        // routines look at theirs only once the wait is over.
        case Action::Destroy: engine::World::current().destroy(*entry.target, entry.delay); break;
        case Action::Call: break;
        }
    }
}

// The entry is taken by value so that the routine owns a copy across the wait and does not depend
// on the list staying unchanged.
engine::Routine TimedObjectActivator::actAfterDelay(Entry entry) {
    co_await engine::seconds(entry.delay);
    engine::World& world = engine::World::current();
    switch (entry.action) {
    case Action::Activate: entry.target->setActive(true); break;
    case Action::Deactivate: entry.target->setActive(false); break;
    case Action::ReloadLevel:
        // Straight back into the same scene, without the loading scene.
        if (!world.loadedScenes().empty()) world.loadScene(world.loadedScenes().front()->name());
        break;
    // awake() starts no routine for these two; they are listed so the switch covers every action.
    case Action::Destroy:
    case Action::Call: break;
    }
}

} // namespace game
