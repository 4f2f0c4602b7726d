#pragma once

#include <memory>
#include <string>

namespace engine {

class StateCallback;
struct TypeInfo;

// A state callback as the controller asset holds it: its described type and an instance carrying
// the authored field values, from which each animator makes its own copy.
struct StateCallbackDescription {
    const TypeInfo* type = nullptr;
    std::shared_ptr<void> prototype;

    // A new callback with the authored values; `owner` keeps it alive. nullptr if it cannot be made.
    StateCallback* instantiate(std::shared_ptr<void>& owner) const;
};

} // namespace engine
