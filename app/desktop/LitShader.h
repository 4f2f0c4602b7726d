#pragma once

#include "app/desktop/GlApi.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <array>
#include <string>

namespace app {

// The shader of lit surfaces, in variants that leave out what a draw does not need: the picture,
// the cut-off test, the sun's shadow and the lights besides the sun, and the vertex normals of a
// faceted mesh (each facet's normal comes from the surface's slope on the screen). The software rasteriser
// runs every instruction for every pixel, whether its branch is taken or not, so a draw of an
// untextured box under the sun alone runs the short program.
//
// A camera's pass gives its values once (beginPass); each variant then takes them when it is
// first used in the pass.
class LitShader {
public:
    enum Feature : unsigned { Textured = 1, Cutout = 2, Shadowed = 4, MoreLights = 8, Faceted = 16 };
    static constexpr int maxLights = 8; // besides the sun

    // The sun (the first directional light; the one that casts shadows) and up to maxLights
    // more: xyz the direction for directional lights (w 0), the position for points (w 1) and
    // spots (w 2); colour x intensity with the range in a; the spot's direction and the cosine
    // of its half angle.
    struct Lights {
        engine::Vector3 sunDirection{0, -1, 0}; // the way its light travels
        engine::Vector3 sunColor{0, 0, 0};      // colour x intensity; black without a sun
        int count = 0;
        float position[maxLights * 4] = {}, color[maxLights * 4] = {}, spot[maxLights * 4] = {};
        float ambient = 0.25f;
    };
    struct Pass {
        const float* viewProj = nullptr;     // 16 floats, column-major
        const float* shadowMatrix = nullptr; // world to the shadow map's 0..1 cube
        engine::Vector3 eye;
        engine::Color fogColor;
        float fogStart = 0, fogEnd = 1;
        const Lights* lights = nullptr;
    };

    LitShader() = default;
    ~LitShader();
    LitShader(const LitShader&) = delete;
    LitShader& operator=(const LitShader&) = delete;

    // Links every variant; false with `error` set when the driver refuses one.
    bool init(std::string& error);
    void beginPass(const Pass& pass);
    // Makes the variant with `features` (Feature bits) the current program, loading the pass's
    // values into it if this pass has not used it yet.
    void use(unsigned features);
    // For the cut-off: 1 when the draw's picture has transparency to test, else 0 (a fixed
    // speckle pattern stands in for it).
    void setPictureAlpha(bool alpha);

private:
    static constexpr int variants = 32;
    struct Variant {
        GLuint program = 0;
        GLint viewProj = -1, shadowMatrix = -1, camera = -1, fogColor = -1, fog = -1, sunDirection = -1, sunColor = -1,
              lightCount = -1, lightPosition = -1, lightColor = -1, lightSpot = -1, ambient = -1, pictureAlpha = -1;
        unsigned pass = 0; // the pass whose values it holds
    };
    std::array<Variant, variants> variants_{};
    Pass pass_;
    unsigned passNumber_ = 0;
    int current_ = -1;
};

} // namespace app
