/*
 * Loads the files of an asset folder through a database of its own, collects what goes wrong and
 * prints each distinct problem to stderr. The first component of a file's relative path decides
 * how it is loaded. The level reachability check follows only when that walk found nothing, since
 * it has to run the content. The current database and the texture decode switch are static state:
 * both are saved before the walk and put back after it. A separate, cheaper test looks only at the
 * folder's shape and loads nothing.
 */
#include "app/AssetChecker.h"

#include "app/LevelReachability.h"

#include "engine/anim/AnimatorController.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/DataAsset.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "game/shooter/ArmsControllerContract.h"

#include <cstdio>
#include <set>

namespace app {

namespace {

// The match is case-sensitive: "a.yaml" passes, "a.YAML" does not.
bool isYaml(const std::filesystem::path& p) { return p.extension() == ".yaml" || p.extension() == ".yml"; }

} // namespace

int checkAssets(const std::filesystem::path& folder) {
    engine::AssetDatabase db(folder);
    engine::AssetDatabase* previous = engine::AssetDatabase::current();
    engine::AssetDatabase::setCurrent(&db);
    // Pictures are decoded whole, so a damaged one is found here rather than in the window.
    const bool decoded = engine::Texture::decodePixels();
    engine::Texture::setDecodePixels(true);
    std::vector<engine::LoadError> problems;
    int files = 0;
    std::error_code ec;
    // The iterator does not descend into linked folders by default, so the walk cannot circle
    // through a link.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto relative = it->path().lexically_relative(folder);
        const std::string path = relative.generic_string();
        // This comes before the regular-file test, which follows links: a link to a folder outside
        // would otherwise be skipped there without a word.
        if (it->is_symlink() && !db.staysInside(it->path())) {
            ++files;
            problems.push_back({path, 0, 0, "leads outside the asset folder through a symbolic link"});
            continue;
        }
        if (!it->is_regular_file()) continue;
        // "scenes/GamePlay.yaml" gives "scenes"; a file directly in the root gives its own name,
        // which is how README.md is matched.
        const std::string top = relative.begin()->string();
        if (top == "project" || top == "README.md") continue;
        ++files;
        // One context per file, so its errors can be added after the load. Scenes fill a vector of
        // their own and skip that step.
        engine::LoadContext ctx(path, &db);
        if (top == "scenes") {
            if (!isYaml(it->path())) continue;
            std::vector<engine::LoadError> errors;
            engine::SceneLoader(db).loadFile(it->path(), errors);
            problems.insert(problems.end(), errors.begin(), errors.end());
            continue;
        }
        if (top == "templates") {
            db.load<engine::ObjectTemplate>(path, ctx);
        } else if (top == "data" || top == "resources") {
            if (isYaml(it->path())) db.load(path, typeid(engine::DataAsset), ctx);
        } else if (const std::type_info* kind = engine::AssetDatabase::kindOfFolder(top)) {
            // If the asset is null, both casts below give null and only the errors in ctx count.
            const auto asset = db.load(path, *kind, ctx);
            // An arms' controller must end every action it plays, or the character stays locked in it.
            if (const auto* controller = dynamic_cast<const engine::AnimatorController*>(asset.get()))
                for (std::string& problem : game::ArmsControllerContract::Check(*controller))
                    problems.push_back(engine::LoadError{path, 0, 0, std::move(problem)});
            // A material whose picture cannot be read still loads (drawn with the stand-in), but it is a problem.
            if (const auto* material = dynamic_cast<const engine::Material*>(asset.get()))
                if (!material->pictureProblem().empty())
                    problems.push_back(engine::LoadError{path, 0, 0, material->pictureProblem()});
        } else {
            --files; // not a folder of authored assets
            continue;
        }
        problems.insert(problems.end(), ctx.errors().begin(), ctx.errors().end());
    }
    // db ends with this function, so the current database must not go on pointing to it.
    engine::AssetDatabase::setCurrent(previous);
    engine::Texture::setDecodePixels(decoded);
    // Content that loads can still be unplayable: each level must be reachable from its start.
    if (problems.empty())
        for (engine::LoadError& problem : checkLevelReachability(folder)) problems.push_back(std::move(problem));
    // Equal texts are printed and counted once: A, B, A prints two lines and returns 2.
    std::set<std::string> seen;
    for (const auto& p : problems)
        if (seen.insert(p.text()).second) std::fprintf(stderr, "%s\n", p.text().c_str());
    std::fprintf(stderr, "checked %d asset files in %s: %zu problem%s\n", files, folder.string().c_str(), seen.size(),
                 seen.size() == 1 ? "" : "s");
    return static_cast<int>(seen.size());
}

// The tests go from the general to the particular, so the first that fails names the cause. A
// status that cannot be read also ends as "no such folder", because the error code overload
// reports it instead of throwing.
std::string assetFolderProblem(const std::filesystem::path& assetsFolder) {
    std::error_code ec;
    const auto status = std::filesystem::status(assetsFolder, ec);
    if (!std::filesystem::exists(status)) return "no such folder";
    if (!std::filesystem::is_directory(status)) return "not a folder";
    if (!std::filesystem::is_directory(assetsFolder / "scenes", ec)) return "not an asset folder: it has no scenes/ folder";
    return {};
}

} // namespace app
