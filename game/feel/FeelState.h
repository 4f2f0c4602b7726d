#pragma once

#include <memory>

#include "game/feel/ACurves.h"
#include "game/feel/FeelStateOffset.h"
#include "game/feel/SwayData.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// Everything the motions read for one stance. A value record whose members are shared data assets;
// any of them may be missing, and the motions skip what is missing.
struct FeelState {
    std::shared_ptr<const FeelStateOffset> offset;   // the stance's base offset and its springs
    std::shared_ptr<const SwayData> swayData;        // sway
    std::shared_ptr<const ACurves> jumpingCurves;    // while the jump curves last
    std::shared_ptr<const ACurves> fallingCurves;    // after them, and when falling without a jump
    std::shared_ptr<const ACurves> landingCurves;    // landing

    static void describe(engine::TypeBuilder<FeelState>& t);
};

} // namespace game
