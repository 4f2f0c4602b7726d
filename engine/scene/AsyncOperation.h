#pragma once

namespace engine {

// The state of an asynchronous scene load, shared with whoever started it.
struct AsyncOperation {
    float progress = 0.0f; // 0..1; 1 once done
    bool isDone = false;
    bool failed = false;
};

} // namespace engine
