/*
 * Defines the kinds of laser attachment and a table pairing each with its name.
 */
#pragma once

#include <cstdint>
#include <span>

#include "engine/data/EnumMember.h"

namespace game {

// What a laser attachment is; only stored.
enum class LaserType : std::int32_t {
    Lasersight = 0,
    Flashlight = 1,
};

// The unnamed parameter only selects the overload; the table is static, so the returned span stays
// valid.
inline std::span<const engine::EnumMember<LaserType>> enumMembers(LaserType) {
    static constexpr engine::EnumMember<LaserType> m[] = {{"Lasersight", LaserType::Lasersight},
                                                          {"Flashlight", LaserType::Flashlight}};
    return m;
}

} // namespace game
