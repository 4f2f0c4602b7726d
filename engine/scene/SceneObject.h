#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Transform;
template <class T>
class TypeBuilder;

// A node of the scene graph: name, tag, layer, active flag, a Transform and components.
// A scene object owns its children and its components; its scene owns the root objects.
class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject() override;
    static void describe(TypeBuilder<SceneObject>& t);

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // A new layer counts as a change of the transform (what the physics world keeps in step).
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // "/Root/Child/Leaf": the object's path from the scene root.
    std::string path() const;
    // Set by destroy(); the object goes away at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // A new child object (last among the siblings), live at once when this object is.
    SceneObject& createChild(std::string name);
    // Takes a subtree built elsewhere (a copy, a template instance) as the last child.
    SceneObject& adoptChild(std::unique_ptr<SceneObject> child);

    template <class T>
    T& addComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        component->hooks_ = hookMaskOf<T>();
        T& ref = *component;
        attachComponent(std::move(component));
        return ref;
    }
    // Attaches a component made elsewhere (by the type registry); its hook mask is already set.
    Component& attachComponent(std::unique_ptr<Component> component);
    // Replaces the Transform with a derived kind (RectTransform) keeping the local pose.
    template <class T>
    T& useTransform() {
        static_assert(std::is_base_of_v<Transform, T>);
        if (T* existing = dynamic_cast<T*>(transform_)) return *existing;
        auto t = std::make_unique<T>();
        T& ref = *t;
        replaceTransform(std::move(t));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object, then its children depth-first in hierarchy order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (o->activeInHierarchy_ || o == this)
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // Finds a descendant by a relative path of names ("Panel/Button").
    SceneObject* findChild(std::string_view relativePath) const;

private:
    friend class Scene;
    friend class Transform;
    friend class World;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }
    void replaceTransform(std::unique_ptr<Transform> t);
    bool live() const;

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // true only once the object is live in a loaded scene
    bool destroyPending_ = false;
    Transform* transform_ = nullptr; // components_[0]
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

} // namespace engine
