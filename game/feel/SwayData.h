#pragma once

#include <memory>

#include "engine/data/DataAsset.h"
#include "game/feel/SpringSettings.h"
#include "game/feel/SwayType.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// How the pivot sways with look and movement input. Data asset; the sway types are shared assets and
// may be missing.
class SwayData : public engine::DataAsset {
public:
    std::shared_ptr<const SwayType> look;      // response to look input
    std::shared_ptr<const SwayType> movement;  // response to movement input
    // Qualified: inside this record the plain name is the property below.
    game::SpringSettings springSettings = game::SpringSettings::Default();  // both sway springs

    const std::shared_ptr<const SwayType>& Look() const { return look; }
    const std::shared_ptr<const SwayType>& Movement() const { return movement; }
    const game::SpringSettings& SpringSettings() const { return springSettings; }

    static void describe(engine::TypeBuilder<SwayData>& t);
};

} // namespace game
