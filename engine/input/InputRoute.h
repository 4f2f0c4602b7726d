#pragma once

#include "engine/core/Ref.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace engine {

// One line of an InputRouter: when `action` changes phase, call the operation `call`
// ("Character.OnTryFire") on the component of that type on `target` (the router's own scene
// object when empty). The operation takes a CallbackContext; an operation without an argument
// is called on performed only.
struct InputRoute {
    std::string action;
    std::string call;
    Ref<SceneObject> target;

    static void describe(TypeBuilder<InputRoute>& t) {
        t.field("action", &InputRoute::action).field("call", &InputRoute::call).field("target", &InputRoute::target);
    }
};

} // namespace engine
