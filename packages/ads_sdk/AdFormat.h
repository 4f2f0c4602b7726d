#pragma once

#include <optional>
#include <string_view>

namespace packages::ads {

// The kinds of ads the SDK serves.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner, Native };

constexpr std::string_view formatName(AdFormat f) {
    switch (f) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded-interstitial";
    case AdFormat::AppOpen: return "app-open";
    case AdFormat::Banner: return "banner";
    case AdFormat::Native: return "native";
    }
    return "";
}

inline std::optional<AdFormat> formatNamed(std::string_view name) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::AppOpen,
                       AdFormat::Banner, AdFormat::Native})
        if (formatName(f) == name) return f;
    return std::nullopt;
}

// Screen anchors of banner and native views, combined as one set of flags.
namespace position {
constexpr int left = 1, horizontalCenter = 2, right = 4, top = 8, verticalCenter = 16, bottom = 32;
}

// The banner sizes the SDK knows (in density-independent units: 320 x 50 and so on).
enum class BannerSize { Standard, Large, Smart, Adaptive };

} // namespace packages::ads
