/*
 * Keeps a process-wide list of reset functions and runs them in the order they were added; clear()
 * drops them without running any.
 */
#include "engine/core/ResetRegistry.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

void ResetRegistry::add(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ResetRegistry::resetAll() {
    for (auto& r : resets()) r();
}

void ResetRegistry::clear() { resets().clear(); }

} // namespace engine
