#pragma once

#include "engine/data/Describe.h"
#include "engine/time/Routine.h"

#include <span>
#include <vector>

namespace game {

// Activates, deactivates or destroys scene objects after authored delays, or reloads the scene.
class TimedObjectActivator : public engine::Behaviour {
public:
    enum class Action : int {
        Activate = 0,
        Deactivate = 1,
        Destroy = 2,
        ReloadLevel = 3, // the current gameplay scene, loaded directly by name
        Call = 4,        // no effect
    };

    struct Entry {
        engine::Ref<engine::SceneObject> target;
        Action action = Action::Activate;
        float delay = 0.0f; // seconds of scaled time

        static void describe(engine::TypeBuilder<Entry>& t);
    };

    struct Entries {
        std::vector<Entry> entries;

        static void describe(engine::TypeBuilder<Entries>& t);
    };

    Entries entries;

    static void describe(engine::TypeBuilder<TimedObjectActivator>& t);

    // On creation: every entry's action is scheduled.
    void awake() override;

private:
    engine::Routine actAfterDelay(Entry entry);
};

std::span<const engine::EnumMember<TimedObjectActivator::Action>> enumMembers(TimedObjectActivator::Action);

} // namespace game
