#pragma once

#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/data/DataAsset.h"
#include "game/feel/SpringSettings.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A curve set: three location curves (x, y, z) and three rotation curves (Euler x, y, z in degrees),
// each with the spring coefficients that chase them and a factor that some users apply to the result.
// A data asset: authored, shared by reference, never changed at run time.
class ACurves : public engine::DataAsset {
public:
    float locationMultiplier = 1.0f;
    SpringSettings locationSpring = SpringSettings::Default();
    std::vector<engine::AnimationCurve> locationCurves;  // exactly 3 expected
    float rotationMultiplier = 1.0f;
    SpringSettings rotationSpring = SpringSettings::Default();
    std::vector<engine::AnimationCurve> rotationCurves;  // exactly 3 expected

    float LocationMultiplier() const { return locationMultiplier; }
    const SpringSettings& LocationSpring() const { return locationSpring; }
    const std::vector<engine::AnimationCurve>& LocationCurves() const { return locationCurves; }
    float RotationMultiplier() const { return rotationMultiplier; }
    const SpringSettings& RotationSpring() const { return rotationSpring; }
    const std::vector<engine::AnimationCurve>& RotationCurves() const { return rotationCurves; }

    static void describe(engine::TypeBuilder<ACurves>& t);
};

} // namespace game
