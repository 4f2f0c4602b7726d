#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// A loaded (or loading) scene: a named forest of scene objects. A scene under construction is
// not live: building it runs no callbacks; the world makes it live when it takes its place.
class Scene {
public:
    explicit Scene(std::string name, std::string path = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }
    bool isLive() const { return live_; }

    SceneObject& createRoot(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // Finds an object by its path from the scene root: "/Levels/Level0/Start".
    SceneObject* find(std::string_view path) const;

    // Takes an object (with its subtree) out of its place in this scene's forest.
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    // Adds a root object built elsewhere (a copy or a template instance).
    SceneObject& adopt(std::unique_ptr<SceneObject> root);
    static void setSceneRecursive(SceneObject& object, Scene* scene);

private:
    friend class World;
    friend class Transform;
    std::string name_;
    std::string path_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace engine
