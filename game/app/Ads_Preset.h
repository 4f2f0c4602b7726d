#pragma once

#include "engine/data/EnumMember.h"

#include <cstdint>
#include <span>

namespace game {

// A screen situation that decides which ads are wanted; the ad pacing handler maps each to its
// authored preset record.
enum class Ads_Preset : std::int32_t { Default = 0, Preset_1 = 1, Preset_2 = 2, Preset_3 = 3 };

inline std::span<const engine::EnumMember<Ads_Preset>> enumMembers(Ads_Preset) {
    static constexpr engine::EnumMember<Ads_Preset> m[] = {{"Default", Ads_Preset::Default},
                                                           {"Preset_1", Ads_Preset::Preset_1},
                                                           {"Preset_2", Ads_Preset::Preset_2},
                                                           {"Preset_3", Ads_Preset::Preset_3}};
    return m;
}

} // namespace game
