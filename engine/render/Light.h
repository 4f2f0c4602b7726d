#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <span>

namespace engine {

enum class LightType { Directional, Point, Spot };

inline std::span<const EnumMember<LightType>> enumMembers(LightType) {
    static constexpr EnumMember<LightType> m[] = {
        {"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}};
    return m;
}

// A light of the scene. Directional lights shine along their object's +z axis; point and spot
// lights fade out at `range`; a spot light lights a cone of `spotAngle` degrees along +z.
// Switching a light off is disabling it. (`type` is authored as "lightType": "type" names the
// component in scene files.)
class Light final : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;

    ~Light() override;
    void onEnable() override;
    void onDisable() override;
    std::int32_t& renderListIndex() { return renderListIndex_; }

    static void describe(TypeBuilder<Light>& t);

private:
    std::int32_t renderListIndex_ = -1;
};

} // namespace engine
