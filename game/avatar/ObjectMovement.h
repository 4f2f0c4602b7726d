#pragma once

#include "engine/data/Reflection.h"

#include <vector>

namespace game {

// Puts authored objects at authored points on demand.
class ObjectMovement : public engine::Behaviour {
public:
    // One object and the point it goes to (not the timed activator's entries).
    struct Entries {
        engine::Ref<engine::SceneObject> sceneObject;
        engine::Ref<engine::Transform> transform;

        static void describe(engine::TypeBuilder<Entries>& t) {
            t.field("sceneObject", &Entries::sceneObject).field("transform", &Entries::transform);
        }
    };

    static inline engine::Ref<ObjectMovement> Instance;

    std::vector<Entries> values;

    static void describe(engine::TypeBuilder<ObjectMovement>& t) {
        t.field("values", &ObjectMovement::values).method("setPositionAtIndex", &ObjectMovement::setPositionAtIndex);
    }

    // On creation.
    void awake() override { Instance = this; }
    void setPositionAtIndex(int index);
};

} // namespace game
