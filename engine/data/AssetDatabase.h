#pragma once

#include "engine/core/Object.h"
#include "engine/data/LoadContext.h"

#include "engine/data/YamlDocument.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// Authored assets under one folder (assets/), loaded on first use and shared by path.
// Paths are relative to the folder: "data/Feel/Rifle.yaml", "audio/click.wav".
class AssetDatabase {
public:
    // Reads one asset of a kind from its parsed YAML (or, for non-YAML files, from the file).
    using Loader = std::function<std::shared_ptr<Object>(const std::filesystem::path& file, const YamlNode& root,
                                                         LoadContext& ctx)>;

    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();

    // The database the running game reads from (set by the app; tests set their own).
    static AssetDatabase* current();
    static void setCurrent(AssetDatabase* db);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path resolve(std::string_view path) const { return root_ / std::filesystem::path(path); }
    // Whether `file` is inside the folder once symbolic links are followed (a link out is refused
    // like a "../" path).
    bool staysInside(const std::filesystem::path& file) const;

    // Asset kinds: loaders by C++ type (AudioClip, Material, ...), with the folders under assets/
    // that hold that kind (so --check-assets knows what to read). Described data assets need none.
    static void registerLoader(const std::type_info& type, std::vector<std::string> folders, Loader loader);
    // The kind whose loader claims `folder` (the first one), if any.
    static const std::type_info* kindOfFolder(std::string_view folder);

    // Loads (or returns the cached) asset at `path` as `type`, reporting problems to `ctx`.
    // A path that leads nowhere is reported at `at`, where the path was written.
    std::shared_ptr<const Object> load(std::string_view path, const std::type_info& type, LoadContext& ctx,
                                       const YamlMark& at = YamlMark{});
    template <class T>
    std::shared_ptr<const T> load(std::string_view path, LoadContext& ctx, const YamlMark& at = YamlMark{}) {
        return std::dynamic_pointer_cast<const T>(load(path, typeid(T), ctx, at));
    }
    // Loads and logs problems to the console.
    template <class T>
    std::shared_ptr<const T> load(std::string_view path) {
        LoadContext ctx(std::string(path), this);
        auto asset = load<T>(path, ctx);
        reportErrors(ctx);
        return ctx.ok() ? asset : nullptr;
    }
    // Records loaded by name from resources/ ("Game Settings" -> resources/Game Settings.yaml):
    // nullptr when missing or of another type (quietly: callers fall back to defaults).
    template <class T>
    std::shared_ptr<const T> loadResource(std::string_view name) {
        return std::dynamic_pointer_cast<const T>(loadResourceAny(name, typeid(T)));
    }

    // Parses a YAML file (not kept: loaders copy out what they need); on failure the document is
    // empty and the problems are in ctx.
    YamlDocument parse(const std::filesystem::path& file, LoadContext& ctx);
    static void reportErrors(const LoadContext& ctx);
    void clearCache();

private:
    std::shared_ptr<const Object> loadResourceAny(std::string_view name, const std::type_info& type);
    std::filesystem::path root_;
    std::unordered_map<std::string, std::shared_ptr<Object>> cache_;
};

} // namespace engine
