#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

#include <span>

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

inline std::span<const EnumMember<ScaleMode>> enumMembers(ScaleMode) {
    static constexpr EnumMember<ScaleMode> m[] = {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                                  {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
    return m;
}

// Sizes a canvas for the screen it is shown on. With ScaleWithScreenSize the layout is made for
// `referenceResolution` and scaled to the screen, following the width (match 0), the height
// (match 1) or a blend between them, taken on a logarithmic scale so that a screen twice as wide
// and half as high comes out at scale 1 with match 0.5.
class CanvasScaler : public Behaviour {
public:
    static void describe(TypeBuilder<CanvasScaler>& t);

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void setUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
    // The factor used in ConstantPixelSize mode.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float f) { scaleFactor_ = f; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    // 0 follows the width, 1 the height; clamped to 0..1.
    void setMatchWidthOrHeight(float match);

    // Pixels per canvas unit on a screen of `screenSize` pixels (1 for unusable sizes).
    float scaleFactorFor(Vector2 screenSize) const;

private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    float matchWidthOrHeight_ = 0.0f;
};

} // namespace engine
