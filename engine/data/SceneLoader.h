#pragma once

#include "engine/data/LoadContext.h"
#include "engine/scene/SceneProvider.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;
class ObjectTemplate;
class Scene;
class SceneObject;
class Transform;
class YamlDocument;

// Builds scenes and template instances from YAML. Everything is validated before anything is
// used: on any error the result is discarded and no component is ever woken.
class SceneLoader {
public:
    explicit SceneLoader(AssetDatabase& assets) : assets_(assets) {}

    // A scene from a file anywhere; nullptr with `errors` filled on failure.
    std::unique_ptr<Scene> loadFile(const std::filesystem::path& file, std::vector<LoadError>& errors);
    // The same from text already read (`file` names it in messages and gives the scene's name).
    std::unique_ptr<Scene> loadText(std::string_view text, const std::filesystem::path& file,
                                    std::vector<LoadError>& errors);
    // A detached subtree from a template (not yet in the world).
    std::unique_ptr<SceneObject> buildTemplate(const ObjectTemplate& objectTemplate, std::vector<LoadError>& errors);

private:
    std::unique_ptr<Scene> build(const YamlDocument& document, const std::filesystem::path& file, LoadContext& ctx,
                                 std::vector<LoadError>& errors);
    AssetDatabase& assets_;
};

// Scenes by name from assets/scenes/<Name>.yaml.
class SceneFileProvider final : public SceneProvider {
public:
    explicit SceneFileProvider(AssetDatabase& assets) : assets_(assets) {}
    bool hasScene(std::string_view name) const override;
    std::unique_ptr<Scene> buildScene(std::string_view name, std::string& error) override;

private:
    AssetDatabase& assets_;
};

// Puts a copy of a live object (or an instance of a template) into the world under `parent`.
// References inside the copied subtree point to the copies; references outside stay.
SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);

} // namespace engine
