/*
 * Holds a scene's root objects and moves whole subtrees in and out of it. detach hands over
 * ownership of an object, and adopt takes one as a root and points its whole subtree at this
 * scene. Of these operations only createRoot asks the World to refresh activation, and only in a
 * live scene; adopt itself requests nothing.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

// Defined here because destroying roots_ needs the complete SceneObject type.
Scene::~Scene() = default;

SceneObject& Scene::createRoot(std::string name) {
    SceneObject& root = adopt(std::make_unique<SceneObject>(std::move(name)));
    // As a child made in a live scene: active at once, so its components are created as they come.
    if (live_) World::current().refreshActivation(root);
    return root;
}

SceneObject& Scene::adopt(std::unique_ptr<SceneObject> root) {
    SceneObject& ref = *root;
    root->parent_ = nullptr;
    root->transform().touch();
    setSceneRecursive(ref, this);
    roots_.push_back(std::move(root));
    return ref;
}

void Scene::setSceneRecursive(SceneObject& object, Scene* scene) {
    object.scene_ = scene;
    for (auto& child : object.children_) setSceneRecursive(*child, scene);
}

std::unique_ptr<SceneObject> Scene::detach(SceneObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    // The object's scene_ is left as it was until an adoption sets it.
    object.parent_ = nullptr;
    object.transform().touch();
    return owned;
}

SceneObject* Scene::find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Names may repeat: for "/Levels/Level0/Start" each root called Levels is searched for
    // Level0/Start until one has it.
    for (const auto& root : roots_) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace engine
