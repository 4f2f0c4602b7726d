#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace packages {

// Easing of a tween's progress. The library's default is OutQuad (fast start, gentle arrival).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
};

inline std::span<const engine::EnumMember<Ease>> enumMembers(Ease) {
    static constexpr engine::EnumMember<Ease> m[] = {
        {"Linear", Ease::Linear},       {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},   {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart}, {"InExpo", Ease::InExpo},     {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo}, {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack}};
    return m;
}

// The eased progress for linear progress t in 0..1: 0 at 0 and 1 at 1 (the Back eases overshoot
// in between).
float applyEase(Ease ease, float t);

} // namespace packages
