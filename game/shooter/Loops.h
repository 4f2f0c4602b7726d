#pragma once

#include <cstddef>
#include <ranges>

#include "game/shooter/LoopUtils.h"

namespace game {

class Loops {
public:
    // When the sequence is filled, calls `action` on each element in index order, taking each by its
    // index from the element count read once at the start.
    template <std::ranges::random_access_range Sequence, class Action>
        requires std::ranges::sized_range<Sequence>
    static void ForEach(Sequence& sequence, Action&& action) {
        if (!LoopUtils::IsFilled(sequence)) return;
        const std::size_t count = std::ranges::size(sequence);
        for (std::size_t i = 0; i < count; ++i) action(std::ranges::begin(sequence)[static_cast<std::ptrdiff_t>(i)]);
    }
    template <std::ranges::random_access_range Sequence, class Action>
        requires std::ranges::sized_range<Sequence>
    static void ForEach(Sequence* sequence, Action&& action) {
        if (sequence) ForEach(*sequence, static_cast<Action&&>(action));
    }
};

} // namespace game
