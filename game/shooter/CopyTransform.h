#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// Follows another transform every frame: its world position and rotation, and its local scale.
class CopyTransform : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> copy;

    static void describe(engine::TypeBuilder<CopyTransform>& t);

    void awake() override;
    void update() override;

private:
    engine::Ref<engine::Transform> local;
};

} // namespace game
