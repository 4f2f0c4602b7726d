#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Entry `index` of an authored list, or a clear error naming the list and its size. Authored events
// pass indexes straight from a level's data, so a wrong one is reported (the engine logs the throw
// with the component named) rather than read past the end.
template <class T>
const T& authoredEntry(const std::vector<T>& list, int index, std::string_view listName) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw std::out_of_range(std::string(listName) + " " + std::to_string(index) + " does not exist (there are " +
                                std::to_string(list.size()) + ")");
    return list[static_cast<std::size_t>(index)];
}

} // namespace game
