#pragma once

#include "game/feel/SwayDirection.h"

namespace game {

// The sway response to one kind of input: horizontal for its x component, vertical for its y.
// Data asset.
struct SwayType {
    SwayDirection horizontal;
    SwayDirection vertical;

    const SwayDirection& Horizontal() const { return horizontal; }
    const SwayDirection& Vertical() const { return vertical; }
};

} // namespace game
