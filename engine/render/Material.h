#pragma once

#include "engine/core/Object.h"
#include "engine/data/FieldTypes.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// How a surface is drawn: a main colour, named float and colour properties ("_Cutoff",
// "_EmissionColor") and the main texture's name, offset and scale.
//
// Materials are shared: every renderer that names `materials/Body.yaml` draws with the same
// object, so changing it changes all of them for the rest of the run (nothing is written back to
// the file). A renderer's `material()` gives it its own copy instead.
//
// Authored in assets/materials/*.yaml:
//   color: [1, 0.5, 0, 1]
//   mainTexture: Ground         # optional: textures/Ground.png (or .jpg), or a path under assets/
//   mainTextureOffset: [0, 0]
//   mainTextureScale: [1, 1]   # repeats across the surface (texture coordinates times scale, plus offset)
//   filterMode: Trilinear       # Point, Bilinear or Trilinear (mipmapped, the default)
//   wrapMode: Repeat            # Repeat or Clamp
//   floats: { _Cutoff: 0.1 }
//   colors: { _EmissionColor: [0, 0, 0, 1] }
enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

inline std::span<const EnumMember<TextureFilter>> enumMembers(TextureFilter) {
    static constexpr EnumMember<TextureFilter> m[] = {
        {"Point", TextureFilter::Point}, {"Bilinear", TextureFilter::Bilinear}, {"Trilinear", TextureFilter::Trilinear}};
    return m;
}
inline std::span<const EnumMember<TextureWrap>> enumMembers(TextureWrap) {
    static constexpr EnumMember<TextureWrap> m[] = {{"Repeat", TextureWrap::Repeat}, {"Clamp", TextureWrap::Clamp}};
    return m;
}

class Material final : public Object {
public:
    // The main colour property: `color()` and "_Color" are the same value.
    static constexpr std::string_view MainColorProperty = "_Color";

    Material();
    explicit Material(std::string name);
    // An instance of `original`: the same values under "<name> (Instance)".
    static std::shared_ptr<Material> instanceOf(const Material& original);

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    bool hasProperty(std::string_view property) const;
    // An unknown float reads as 0 and an unknown colour as clear black, as on the device.
    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color value);
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

    const std::string& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::string name) {
        mainTexture_ = std::move(name);
        picture_.reset();
        pictureProblem_.clear();
    }
    // The main texture's picture, read on first use (nullptr without a main texture); the stand-in
    // when it cannot be read, the problem logged once as "file: message" and kept in pictureProblem().
    std::shared_ptr<const Texture> mainTexturePicture() const;
    const std::string& pictureProblem() const { return pictureProblem_; }
    TextureFilter filterMode = TextureFilter::Trilinear;
    TextureWrap wrapMode = TextureWrap::Repeat;
    Vector2 mainTextureOffset() const { return mainTextureOffset_; }
    void setMainTextureOffset(Vector2 offset) { mainTextureOffset_ = offset; }
    Vector2 mainTextureScale() const { return mainTextureScale_; }
    void setMainTextureScale(Vector2 scale) { mainTextureScale_ = scale; }

    // Takes every value of `other` (not its name).
    void copyPropertiesFrom(const Material& other);
    // Whether this is a renderer's own copy rather than an authored material.
    bool isInstance() const { return isInstance_; }
    // assets/ path the material was read from (empty for instances and materials made in code).
    const std::string& assetPath() const { return assetPath_; }
    void setAssetPath(std::string path) { assetPath_ = std::move(path); }

private:
    Color color_ = Color::white();
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::string mainTexture_;
    Vector2 mainTextureOffset_{0, 0};
    Vector2 mainTextureScale_{1, 1};
    mutable std::shared_ptr<const Texture> picture_;
    mutable std::string pictureProblem_;
    bool isInstance_ = false;
    std::string assetPath_;
};

// Registers the loader of assets/materials/*.yaml with the asset database.
void registerMaterialLoader();

namespace fields {

// Material fields hold the shared, changeable material (`std::shared_ptr<Material>`), not a
// read-only asset: the game tints and fades materials at run time.
class MaterialFieldType final : public AssetFieldTypeBase {
public:
    std::string name() const override { return "Material asset"; }
    std::shared_ptr<void> make() const override { return std::make_shared<std::shared_ptr<Material>>(); }
    const std::type_info& assetType() const override { return typeid(Material); }
    bool assign(void* dst, const std::shared_ptr<const Object>& asset) const override;
    void assignFrom(void* dst, const void* src) const override {
        *static_cast<std::shared_ptr<Material>*>(dst) = *static_cast<const std::shared_ptr<Material>*>(src);
    }
    const Object* object(const void* src) const override { return static_cast<const std::shared_ptr<Material>*>(src)->get(); }
};

} // namespace fields

template <>
struct FieldTypeFor<std::shared_ptr<Material>> {
    static const FieldType& get() {
        static const fields::MaterialFieldType type;
        return type;
    }
};

} // namespace engine
