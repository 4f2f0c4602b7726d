#pragma once

#include <cstddef>
#include <ranges>
#include <stdexcept>

#include "engine/math/Random.h"

namespace game {

class UtilitiesArrays {
public:
    // The array is set and not empty.
    template <std::ranges::sized_range Array>
    static bool IsValid(const Array* array) {
        return array && std::ranges::size(*array) > 0;
    }
    template <std::ranges::sized_range Array>
    static bool IsValid(const Array& array) {
        return std::ranges::size(array) > 0;
    }

    // An element at an index drawn uniformly from 0 up to, not including, the length. There is no
    // element to give from an empty array: that throws std::out_of_range (test IsValid first).
    template <std::ranges::random_access_range Array>
        requires std::ranges::sized_range<Array>
    static decltype(auto) GetRandom(Array& array) {
        const auto length = static_cast<int>(std::ranges::size(array));
        if (length <= 0) throw std::out_of_range("UtilitiesArrays.GetRandom: the array is empty");
        return std::ranges::begin(array)[engine::Random::range(0, length)];
    }
};

} // namespace game
