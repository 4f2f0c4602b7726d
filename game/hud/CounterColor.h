#pragma once

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace game::hud {

// A counter's colour as it empties: `empty` at 0, blending toward white up to current / total ×
// speed = 1 (white from then on).
inline engine::Color counterColor(int current, int total, float speed, engine::Color empty) {
    const float f = total != 0 ? engine::mathf::clamp01(static_cast<float>(current) / static_cast<float>(total) * speed)
                               : (current > 0 ? 1.0f : 0.0f);
    const engine::Color white = engine::Color::white();
    return {empty.r + (white.r - empty.r) * f, empty.g + (white.g - empty.g) * f, empty.b + (white.b - empty.b) * f,
            empty.a + (white.a - empty.a) * f};
}

} // namespace game::hud
