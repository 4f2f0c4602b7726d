#pragma once

#include <concepts>
#include <span>
#include <type_traits>

namespace engine {

// An enum is described by an enumMembers(E) function found next to it, returning its members by name.
template <class E>
struct EnumMember {
    const char* name;
    E value;
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    { enumMembers(e) } -> std::convertible_to<std::span<const EnumMember<E>>>;
};

} // namespace engine
