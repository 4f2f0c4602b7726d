/*
 * Builds and changes the object tree, in which each object owns its children and components.
 * Changes set the links first (parent, scene, owner) and tell the World only in a live scene, so a
 * scene under construction changes silently. Component slot 0 holds the transform from
 * construction on, and replaceTransform relies on that. The transform is touched when its object
 * is adopted or changes layer.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) {
    name_ = std::move(name);
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children first, then the components; each records the name its references will report.
    children_.clear();
    for (auto& c : components_) c->name_ = name_;
    components_.clear();
}

bool SceneObject::live() const { return scene_ && scene_->isLive(); }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (live()) World::current().refreshActivation(*this);
}

void SceneObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    transform_->touch();
}

std::string SceneObject::path() const {
    // Climbs to the root first: Start under Level0 under Levels gives /Levels/Level0/Start.
    std::string p = parent_ ? parent_->path() : std::string{};
    return p + "/" + name_;
}

SceneObject& SceneObject::createChild(std::string name) {
    auto child = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *child;
    child->parent_ = this;
    // The child needs its scene before the World is asked to activate it.
    child->scene_ = scene_;
    children_.push_back(std::move(child));
    if (live()) World::current().refreshActivation(ref);
    return ref;
}

SceneObject& SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
    SceneObject& ref = *child;
    child->parent_ = this;
    child->transform().touch();
    child->transform().rewatch();
    Scene::setSceneRecursive(ref, scene_);
    children_.push_back(std::move(child));
    if (live()) World::current().refreshActivation(ref);
    return ref;
}

Component& SceneObject::attachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    component->owner_ = this;
    component->name_ = name_;
    components_.push_back(std::move(component));
    if (live()) World::current().componentAttached(ref);
    return ref;
}

void SceneObject::replaceTransform(std::unique_ptr<Transform> t) {
    t->owner_ = this;
    // Values are copied while the old transform is still alive; the assignment to components_[0]
    // at the end destroys it.
    t->watched_ = transform_->watched_;
    t->setLocalPosition(transform_->localPosition());
    t->setLocalRotation(transform_->localRotation());
    t->setLocalScale(transform_->localScale());
    transform_ = t.get();
    components_[0] = std::move(t);
}

SceneObject* SceneObject::findChild(std::string_view relativePath) const {
    const std::size_t slash = relativePath.find('/');
    const std::string_view first = relativePath.substr(0, slash);
    // A child whose name fits but lacks the rest of the path does not end the search; the next one
    // of that name is tried.
    for (const auto& child : children_) {
        if (child->name() != first) continue;
        if (slash == std::string_view::npos) return child.get();
        if (SceneObject* found = child->findChild(relativePath.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace engine
