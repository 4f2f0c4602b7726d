#pragma once

#include <ranges>

namespace game {

class LoopUtils {
public:
    // The sequence is set and holds at least one element.
    template <std::ranges::sized_range Sequence>
    static bool IsFilled(const Sequence* sequence) {
        return sequence && std::ranges::size(*sequence) > 0;
    }
    template <std::ranges::sized_range Sequence>
    static bool IsFilled(const Sequence& sequence) {
        return std::ranges::size(sequence) > 0;
    }
};

} // namespace game
