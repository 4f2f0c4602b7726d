#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace engine {

// The air of a place: the sky gradient that cameras clearing to the skybox draw (its horizon,
// zenith and the haze below the horizon), the distance fog that fades surfaces into the horizon's
// colour between `fogStart` and `fogEnd`, and the ambient light every lit surface gets. A level
// carries its own, switched on with it; while none is enabled on an active object the window
// uses the defaults here. Keep one enabled at a time: of several, any may be used.
class Atmosphere final : public Behaviour {
public:
    Color skyHorizon{0.78f, 0.85f, 0.90f, 1.0f};
    Color skyZenith{0.30f, 0.50f, 0.78f, 1.0f};
    Color skyGround{0.56f, 0.58f, 0.54f, 1.0f};
    float fogStart = 90.0f;
    float fogEnd = 650.0f;
    float ambient = 0.25f; // with lights in the scene

    ~Atmosphere() override;
    void onEnable() override;
    void onDisable() override;
    std::int32_t& renderListIndex() { return renderListIndex_; }

    static void describe(TypeBuilder<Atmosphere>& t);

private:
    std::int32_t renderListIndex_ = -1;
};

} // namespace engine
