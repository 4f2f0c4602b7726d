/*
 * Holds a surface's values and builds them from YAML. The registered loader creates a Material,
 * reads the known keys and collects mistakes in the LoadContext, so one load can report several
 * before it returns null. The main colour has its own member while other colours sit in a list,
 * and the named getColor and setColor pick between them. Separate copies come from instanceOf, and
 * the picture is looked up when first needed, then shared with copies.
 */
#include "engine/render/Material.h"

#include "engine/data/AssetDatabase.h"
#include "engine/log/Console.h"

#include <algorithm>

namespace engine {

namespace {

// A linear search over name and value pairs, giving null when the name is absent. The pointer
// leads into the vector, so use it before anything is added to the list.
template <class V>
V* findProperty(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}
template <class V>
const V* findProperty(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (const auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}

// Reads a `{ name: value }` map of properties with `read`, reporting anything else.
template <class V, class Read>
void readPropertyMap(const YamlNode& node, const char* key, std::vector<std::pair<std::string, V>>& out,
                     LoadContext& ctx, Read read) {
    if (!node) return;
    if (!node.isMap()) {
        ctx.error(node, std::string("'") + key + "' must be a map of property names to values");
        return;
    }
    // Each entry is handled alone, so one bad value does not keep later ones from being read and
    // reported. When a name comes twice, the later value wins but keeps the first one's place.
    for (const auto& entry : node) {
        const std::string name = entry.first.scalar();
        V value{};
        // The reader returns nothing, so a grown error count is the sign that it failed; such a
        // value is not stored.
        const std::size_t before = ctx.errors().size();
        ctx.push(std::string(key) + "." + name);
        read(value, entry.second);
        ctx.pop();
        if (ctx.errors().size() != before) continue;
        if (V* existing = findProperty(out, name)) *existing = value;
        else out.emplace_back(name, value);
    }
}

// Gives null when the root is not a map or when errors were recorded. An empty file is accepted
// and gives a material with default values, named after the file.
std::shared_ptr<Object> loadMaterial(const std::filesystem::path& file, const YamlNode& root, LoadContext& ctx) {
    auto material = std::make_shared<Material>(file.stem().string());
    // The path is stored relative to the asset root with forward slashes, so Body.yaml in the
    // materials folder becomes "materials/Body.yaml" on every platform.
    if (ctx.assets()) material->setAssetPath(file.lexically_relative(ctx.assets()->root()).generic_string());
    if (!root || root.isNull()) return material; // an empty file is a plain white material
    if (!root.isMap()) {
        ctx.error(root, "a material file must be a map (color, mainTexture, mainTextureOffset, "
                        "mainTextureScale, floats, colors)");
        return nullptr;
    }
    static const char* const known[] = {"name",   "type",   "color",      "mainTexture", "mainTextureOffset",
                                        "mainTextureScale", "floats", "colors", "filterMode", "wrapMode"};
    // An unknown key is recorded as an error and the loop goes on, so a misspelt name fails the
    // load instead of being silently ignored.
    for (const auto& entry : root) {
        const std::string key = entry.first.scalar();
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            ctx.error(entry.first, "unknown material key '" + key +
                                       "' (expected color, mainTexture, mainTextureOffset, mainTextureScale, "
                                       "floats, colors, filterMode or wrapMode)");
    }
    if (const auto n = root["type"]; n && n.scalar() != "Material")
        ctx.error(n, "a file under materials/ holds a Material, not a '" + n.scalar() + "'");
    if (const auto n = root["name"]) material->setName(n.scalar());
    if (const auto n = root["color"]) {
        // Starts from the material's present colour, so the field reader works on a valid value,
        // and the result goes back through the setter.
        Color c = material->color();
        fields::colorType().load(&c, n, ctx);
        material->setColor(c);
    }
    if (const auto n = root["mainTexture"]) material->setMainTexture(n.scalar());
    if (const auto n = root["mainTextureOffset"]) {
        Vector2 v = material->mainTextureOffset();
        fields::vector2Type().load(&v, n, ctx);
        material->setMainTextureOffset(v);
    }
    if (const auto n = root["mainTextureScale"]) {
        Vector2 v = material->mainTextureScale();
        fields::vector2Type().load(&v, n, ctx);
        material->setMainTextureScale(v);
    }
    if (const auto n = root["filterMode"]) fieldTypeOf<TextureFilter>().load(&material->filterMode, n, ctx);
    if (const auto n = root["wrapMode"]) fieldTypeOf<TextureWrap>().load(&material->wrapMode, n, ctx);
    // A picture that cannot be read is reported now (the material still loads, with the stand-in).
    if (ctx.ok() && ctx.assets() && ctx.assets() == AssetDatabase::current()) material->mainTexturePicture();
    std::vector<std::pair<std::string, float>> floats;
    readPropertyMap(root["floats"], "floats", floats, ctx,
                    [&](float& v, const YamlNode& n) { fields::floatType().load(&v, n, ctx); });
    for (const auto& [k, v] : floats) material->setFloat(k, v);
    std::vector<std::pair<std::string, Color>> colors;
    readPropertyMap(root["colors"], "colors", colors, ctx,
                    [&](Color& v, const YamlNode& n) { fields::colorType().load(&v, n, ctx); });
    // Runs after the top-level colour and goes through the named setter, so "_Color" in this map
    // replaces it: color white with _Color red loads as red.
    for (const auto& [k, v] : colors) material->setColor(k, v);
    return ctx.ok() ? material : nullptr;
}

} // namespace

Material::Material() : Material("Material") {}

Material::Material(std::string name) { setName(std::move(name)); }

// The asset path is left empty because the copy has no file of its own, and the instance flag is
// set here alone.
std::shared_ptr<Material> Material::instanceOf(const Material& original) {
    auto copy = std::make_shared<Material>(original.name() + " (Instance)");
    copy->copyPropertiesFrom(original);
    copy->isInstance_ = true;
    return copy;
}

std::shared_ptr<const Texture> Material::mainTexturePicture() const {
    if (mainTexture_.empty()) return nullptr;
    // The result is cached from a const method, which is why picture_ and pictureProblem_ are
    // mutable. Setting another main texture empties both, so the next call looks up the new name.
    if (!picture_) picture_ = Texture::find(mainTexture_, "material '" + name() + "'", pictureProblem_);
    return picture_;
}

void Material::copyPropertiesFrom(const Material& other) {
    color_ = other.color_;
    floats_ = other.floats_;
    colors_ = other.colors_;
    mainTexture_ = other.mainTexture_;
    mainTextureOffset_ = other.mainTextureOffset_;
    mainTextureScale_ = other.mainTextureScale_;
    filterMode = other.filterMode;
    wrapMode = other.wrapMode;
    // Carrying over the picture and its problem text spares the copy a second lookup when the
    // original already has its picture.
    picture_ = other.picture_;
    pictureProblem_ = other.pictureProblem_;
}

bool Material::hasProperty(std::string_view property) const {
    // The main colour counts as present on every material, even when no property was ever set.
    return property == MainColorProperty || findProperty(floats_, property) || findProperty(colors_, property);
}

float Material::getFloat(std::string_view property) const {
    const float* v = findProperty(floats_, property);
    return v ? *v : 0.0f;
}

void Material::setFloat(std::string_view property, float value) {
    if (float* v = findProperty(floats_, property)) *v = value;
    else floats_.emplace_back(std::string(property), value);
}

Color Material::getColor(std::string_view property) const {
    if (property == MainColorProperty) return color_;
    const Color* v = findProperty(colors_, property);
    return v ? *v : Color::clear();
}

void Material::setColor(std::string_view property, Color value) {
    if (property == MainColorProperty) {
        color_ = value;
        return;
    }
    if (Color* v = findProperty(colors_, property)) *v = value;
    else colors_.emplace_back(std::string(property), value);
}

void registerMaterialLoader() {
    AssetDatabase::registerLoader(typeid(Material), {"materials"},
                                  [](const std::filesystem::path& file, const YamlNode& root, LoadContext& ctx) {
                                      return loadMaterial(file, root, ctx);
                                  });
}

namespace fields {

bool MaterialFieldType::assign(void* dst, const std::shared_ptr<const Object>& asset) const {
    auto typed = std::dynamic_pointer_cast<const Material>(asset);
    // A null asset is accepted and clears the field, while an asset of another type is refused and
    // leaves the field as it was.
    if (!typed && asset) return false;
    // The database made the material as a changeable object and shares it; fields change it.
    *static_cast<std::shared_ptr<Material>*>(dst) = std::const_pointer_cast<Material>(typed);
    return true;
}

} // namespace fields
} // namespace engine
