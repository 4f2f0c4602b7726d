#pragma once

#include <functional>

namespace engine {

// Class-wide state of the game (cached records, static flags, Instance references) is reset
// when a new World starts, as it would be in a new process. Types with such state add a reset
// function once, from their registration function.
class ResetRegistry {
public:
    static void add(std::function<void()> reset);
    static void resetAll();
    static void clear();
};

} // namespace engine
