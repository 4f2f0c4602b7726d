#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown when a component uses a reference whose object is gone or was never assigned.
// The engine catches it at the callback boundary and reports it with the component named.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
