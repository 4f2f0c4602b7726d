#pragma once

#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace engine {

// The depth-of-field effect of a volume: blurs what is away from the focus distance (the game
// uses it as the blur behind its menus).
struct DepthOfField {
    bool enabled = false;
    float focusDistance = 10.0f; // metres
    float aperture = 5.6f;       // f-stop
    float focalLength = 50.0f;   // millimetres

    static void describe(TypeBuilder<DepthOfField>& t);
};

// Post-processing over the whole view while the volume is enabled (volumes are global); with
// several, the one of highest `priority` wins.
class PostProcessVolume final : public Behaviour {
public:
    float weight = 1.0f;
    float priority = 0.0f;
    DepthOfField depthOfField; // changed in place: `volume->depthOfField.enabled = true`

    // The enabled volume of highest priority in the current world; nullptr when none.
    static PostProcessVolume* winning();

    ~PostProcessVolume() override;
    void onEnable() override;
    void onDisable() override;
    std::int32_t& renderListIndex() { return renderListIndex_; }

    static void describe(TypeBuilder<PostProcessVolume>& t);

private:
    std::int32_t renderListIndex_ = -1;
};

} // namespace engine
