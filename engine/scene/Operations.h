#pragma once

#include "engine/time/Routine.h"

#include <functional>
#include <string_view>

namespace engine {

class Behaviour;

// How the engine finds a component's operations by name (scheduled calls, routines started by
// name). The type registry fills these in when it is created; until then no name resolves.
struct Operations {
    using Call = std::function<void(Behaviour&)>;
    // A callable for the no-argument operation `name` of the component's type, or an empty one.
    static inline std::function<Call(const Behaviour&, std::string_view)> findCall;
    // A fresh routine from the routine operation `name`, or an empty Routine.
    static inline std::function<Routine(Behaviour&, std::string_view)> makeRoutine;
};

} // namespace engine
