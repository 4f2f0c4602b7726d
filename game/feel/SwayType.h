#pragma once

#include "engine/data/DataAsset.h"
#include "game/feel/SwayDirection.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// The sway response to one kind of input: horizontal for its x component, vertical for its y.
// Data asset.
class SwayType : public engine::DataAsset {
public:
    SwayDirection horizontal;
    SwayDirection vertical;

    const SwayDirection& Horizontal() const { return horizontal; }
    const SwayDirection& Vertical() const { return vertical; }

    static void describe(engine::TypeBuilder<SwayType>& t);
};

} // namespace game
