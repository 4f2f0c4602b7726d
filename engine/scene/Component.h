#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;

// A unit of behaviour attached to a scene object. The owner never changes.
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    bool compareTag(std::string_view tag) const;
    // A component is known by its scene object's name.
    const std::string& name() const override;

    template <class T>
    T* getComponent() const;

    // Which lifecycle hooks the concrete type overrides (see Behaviour); 0 for plain components.
    std::uint32_t hooks() const { return hooks_; }

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr; // the owner outlives its components
    std::uint32_t hooks_ = 0;
};

} // namespace engine
