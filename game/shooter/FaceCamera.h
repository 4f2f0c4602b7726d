#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// Turns every frame to look at the main camera, world up kept up.
class FaceCamera : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<FaceCamera>& t);

    // Once before the first frame: the main camera, when there is one.
    void start() override;
    void update() override;

private:
    engine::Ref<engine::Transform> cameraTransform;
};

} // namespace game
