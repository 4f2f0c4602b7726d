#pragma once

#include "engine/data/DataAsset.h"
#include "engine/math/Vector3.h"
#include "game/feel/SpringSettings.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A stance's base offset of the pivot and the springs that carry it there. Data asset.
class FeelStateOffset : public engine::DataAsset {
public:
    engine::Vector3 offsetLocation{};
    SpringSettings springSettingsLocation = SpringSettings::Default();
    engine::Vector3 offsetRotation{};  // Euler degrees
    SpringSettings springSettingsRotation = SpringSettings::Default();

    const engine::Vector3& OffsetLocation() const { return offsetLocation; }
    const SpringSettings& SpringSettingsLocation() const { return springSettingsLocation; }
    const engine::Vector3& OffsetRotation() const { return offsetRotation; }
    const SpringSettings& SpringSettingsRotation() const { return springSettingsRotation; }

    static void describe(engine::TypeBuilder<FeelStateOffset>& t);
};

} // namespace game
