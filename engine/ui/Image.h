#pragma once

#include "engine/data/Describe.h"
#include "engine/ui/Graphic.h"

#include <span>
#include <string>

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
// How a filled image shows its fill amount: a bar along an axis, or a sweep around the centre.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

inline std::span<const EnumMember<ImageType>> enumMembers(ImageType) {
    static constexpr EnumMember<ImageType> m[] = {{"Simple", ImageType::Simple},
                                                  {"Sliced", ImageType::Sliced},
                                                  {"Tiled", ImageType::Tiled},
                                                  {"Filled", ImageType::Filled}};
    return m;
}
inline std::span<const EnumMember<FillMethod>> enumMembers(FillMethod) {
    static constexpr EnumMember<FillMethod> m[] = {{"Horizontal", FillMethod::Horizontal},
                                                   {"Vertical", FillMethod::Vertical},
                                                   {"Radial90", FillMethod::Radial90},
                                                   {"Radial180", FillMethod::Radial180},
                                                   {"Radial360", FillMethod::Radial360}};
    return m;
}

// A picture on the interface: a sprite (by name or asset path; empty draws a plain rectangle of
// the colour), tinted by the colour. A sliced image keeps `spriteBorder` picture pixels on each
// side at their own size (times `pixelsPerUnitMultiplier`'s inverse) and stretches the rest. A
// filled image shows only `fillAmount` (0..1) of itself: for Horizontal, from the left (origin 0)
// or the right (origin 1); for Vertical, from the bottom (0) or the top (1); radial fills sweep
// from the origin corner or edge, clockwise or not. ImageMesh gives the triangles of each type.
class Image : public Graphic {
public:
    static void describe(TypeBuilder<Image>& t);

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string sprite) { sprite_ = std::move(sprite); }
    // Whether the image has a picture.
    bool hasSprite() const { return !sprite_.empty(); }

    ImageType type() const { return type_; }
    void setType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void setFillAmount(float amount);
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool v) { fillClockwise_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool v) { preserveAspect_ = v; }
    // Borders and their scale stay finite: at most this.
    static constexpr float maxScale = 1e6f;
    // The sliced picture's border, in its pixels, the same on every side (0 or more).
    float spriteBorder() const { return spriteBorder_; }
    void setSpriteBorder(float pixels);
    // 0.01 or more.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void setPixelsPerUnitMultiplier(float v);
    // Whether a sliced image draws its centre piece (a frame without it).
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool v) { fillCenter_ = v; }

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float spriteBorder_ = 0.0f;
    float pixelsPerUnitMultiplier_ = 1.0f;
    bool fillCenter_ = true;
};

} // namespace engine
