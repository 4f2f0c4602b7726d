/*
 * Loads files below one root folder into shared objects and caches them by path. load() checks the
 * path, tries the cache, parses YAML and then picks the loader registered for the wanted type, or
 * else loadDescribed(), which fills a record through reflection. A file's errors gather in a
 * context of its own before they reach the caller's, and only an asset loaded without errors is
 * cached. The loader table and the current database are shared by the whole process, so a loader
 * must be registered before the first load that needs it.
 */
#include "engine/data/AssetDatabase.h"

#include "engine/data/DataAsset.h"
#include "engine/data/FieldTypes.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Console.h"

#include <algorithm>


namespace engine {

namespace {

struct LoaderEntry {
    std::vector<std::string> folders;
    AssetDatabase::Loader loader;
    // Kept beside the map key because a type_index cannot give its type_info back, and
    // kindOfFolder() returns one.
    const std::type_info* type = nullptr;
};

std::unordered_map<std::type_index, LoaderEntry>& loaders() {
    static std::unordered_map<std::type_index, LoaderEntry> l;
    return l;
}

AssetDatabase* currentDb = nullptr;

bool isYaml(const std::filesystem::path& p) { return p.extension() == ".yaml" || p.extension() == ".yml"; }

// A described data asset: `type: FeelPreset` and its fields.
std::shared_ptr<Object> loadDescribed(const YamlNode& root, const std::type_info& wanted, LoadContext& ctx) {
    if (!root.isMap() || !root["type"] || !root["type"].isScalar()) {
        ctx.error(root, "expected a data asset with a 'type:' naming its record type");
        return nullptr;
    }
    const std::string typeName = root["type"].scalar();
    const TypeInfo* info = TypeRegistry::instance().find(typeName);
    if (!info || !info->isAsset || !info->makeAsset) {
        ctx.error(root["type"], "unknown data asset type '" + typeName + "'");
        return nullptr;
    }
    std::shared_ptr<Object> asset = info->makeAsset();
    void* self = info->fromObject(asset.get());
    for (const auto& kv : root) {
        const std::string key = kv.first.scalar();
        if (key == "type") continue;
        const FieldInfo* f = info->field(key);
        if (!f || !f->serialized || (!f->address && !f->set)) {
            ctx.error(kv.first, typeName + " has no field '" + key + "'");
            // Loading goes on after a bad field so that one pass reports them all. The asset is
            // still returned, but load() refuses it because of the errors.
            continue;
        }
        ctx.push(key);
        if (f->address) {
            f->type->load(f->address(self), kv.second, ctx);
        } else {
            // A field without an address is loaded into a temporary first, so a value that failed
            // to load never reaches the setter.
            auto tmp = f->type->make();
            f->type->load(tmp.get(), kv.second, ctx);
            if (ctx.ok()) f->set(self, tmp.get());
        }
        ctx.pop();
    }
    (void)wanted;
    return asset;
}

} // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}

AssetDatabase::~AssetDatabase() {
    // Avoids a dangling pointer, while leaving alone another database that has been made current
    // since.
    if (currentDb == this) currentDb = nullptr;
}

AssetDatabase* AssetDatabase::current() { return currentDb; }
void AssetDatabase::setCurrent(AssetDatabase* db) { currentDb = db; }

void AssetDatabase::registerLoader(const std::type_info& type, std::vector<std::string> folders, Loader loader) {
    // Registering a type again replaces its earlier folders and loader.
    loaders()[std::type_index(type)] = {std::move(folders), std::move(loader), &type};
}

const std::type_info* AssetDatabase::kindOfFolder(std::string_view folder) {
    for (const auto& [type, entry] : loaders())
        for (const auto& f : entry.folders)
            if (f == folder) return entry.type;
    return nullptr;
}

YamlDocument AssetDatabase::parse(const std::filesystem::path& file, LoadContext& ctx) {
    return YamlDocument::load(file, ctx);
}

std::shared_ptr<const Object> AssetDatabase::load(std::string_view path, const std::type_info& type, LoadContext& ctx,
                                                  const YamlMark& at) {
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    // Normalising first folds inner "..", so an escape shows at the front: "audio/../../x" becomes
    // "../x" and is refused. The empty test must come first, as an empty path has no first part to
    // read.
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        ctx.error(at, "asset path \"" + std::string(path) + "\" must stay inside the asset folder");
        return nullptr;
    }
    const std::filesystem::path file = root_ / relative;
    // A file that is not YAML may be read as more than one kind (a model, and its node tree as a
    // template): it is cached once per kind.
    const std::string key =
        relative.generic_string() + (isYaml(relative) ? std::string() : std::string("\n") + type.name());
    // A hit returns without looking at the disk, so a changed file is read again only after
    // clearCache().
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    const std::string shown = relative.generic_string();
    // The test on the path's text above cannot see symbolic links; this one resolves them.
    if (!staysInside(file)) {
        ctx.error(at, "asset path \"" + shown + "\" leads outside the asset folder through a symbolic link");
        return nullptr;
    }
    std::error_code ec; // an authored path the file system cannot look up (too long) is just not there
    if (!std::filesystem::exists(file, ec)) {
        ctx.error(at, "no asset at \"" + shown + "\" (looked for " + file.string() + ")");
        return nullptr;
    }
    // With a separate context, ok() below speaks for this file alone and not for errors the caller
    // already had.
    LoadContext fileCtx(file.string(), this);
    YamlDocument document;
    if (isYaml(file)) {
        document = parse(file, fileCtx);
        if (!document.ok()) {
            ctx.addErrors(fileCtx.errors());
            return nullptr;
        }
    }
    // For a file that is not YAML this comes from an empty document, and the loader reads the file
    // itself.
    const YamlNode root = document.root();
    std::shared_ptr<Object> asset;
    auto& table = loaders();
    if (auto it = table.find(std::type_index(type)); it != table.end()) {
        asset = it->second.loader(file, root, fileCtx);
    } else if (isYaml(file)) {
        // Not a kind with its own loader: a described data asset, or a kind found by extension.
        asset = loadDescribed(root, type, fileCtx);
    } else {
        fileCtx.error(YamlMark{}, "no way to load \"" + shown + "\" as " + unqualifiedTypeName(type));
    }
    if (!fileCtx.ok() || !asset) {
        // A loader may return null without saying why; this keeps the failure from being silent.
        if (fileCtx.ok()) fileCtx.error(YamlMark{}, "could not load \"" + shown + "\"");
        ctx.addErrors(fileCtx.errors());
        return nullptr;
    }
    if (auto* data = dynamic_cast<DataAsset*>(asset.get())) data->setAssetPath(shown);
    // A name set by the loader wins; otherwise "audio/click.wav" is named "click".
    if (asset->name().empty()) asset->setName(relative.stem().string());
    cache_[key] = asset;
    return asset;
}

bool AssetDatabase::staysInside(const std::filesystem::path& file) const {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(root_, ec);
    if (ec) return false;
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    // Compares whole path parts, so with the root /data/assets a file in /data/assets2 is refused,
    // though its text starts the same.
    return std::mismatch(folder.begin(), folder.end(), real.begin(), real.end()).first == folder.end();
}

std::shared_ptr<const Object> AssetDatabase::loadResourceAny(std::string_view name, const std::type_info& type) {
    const std::string path = "resources/" + std::string(name) + ".yaml";
    std::error_code ec;
    // A missing resource is an ordinary null result, while one that exists but fails to load is
    // reported to the console.
    if (!std::filesystem::exists(root_ / path, ec)) return nullptr;
    LoadContext ctx(path, this);
    auto asset = load(path, type, ctx);
    reportErrors(ctx);
    return ctx.ok() ? asset : nullptr;
}

void AssetDatabase::reportErrors(const LoadContext& ctx) {
    for (const auto& e : ctx.errors()) Console::error(e.text());
}

void AssetDatabase::clearCache() {
    // Assets still held elsewhere live on, so loading such a path again makes a second, separate
    // object.
    cache_.clear();
}

} // namespace engine
