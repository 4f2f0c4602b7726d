#pragma once

#include <string>
#include <string_view>

namespace engine {

// A preference key with the kind of value it holds and the value a read gives while it is absent, declared
// once beside the other keys and read and written through Prefs::get/set: a call site cannot invent a default
// of its own. T is int, float or std::string_view (text). Name is std::string_view for a fixed key and
// std::string for a key built from a family (PrefKeyFamily).
template <class T, class Name = std::string_view>
struct PrefKey {
    using Value = T;
    Name name;
    T defaultValue{};

    // The same key read with another value while absent: for the few readers that are documented to count
    // differently, declared beside the key they read.
    constexpr PrefKey whenAbsent(T other) const { return {name, other}; }
};

// Keys made of a fixed prefix and a suffix ("UnlockedVehicle" + "3"), all of one kind and default.
template <class T>
struct PrefKeyFamily {
    std::string_view prefix;
    T defaultValue{};

    PrefKey<T, std::string> operator()(std::string_view suffix) const {
        return {std::string(prefix) + std::string(suffix), defaultValue};
    }
};

} // namespace engine
