#pragma once

#include "engine/data/Describe.h"
#include "game/feel/ApplyMode.h"

#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace game {

class Motion;

// Poses its pivot with the sum of its motions after every other late update of the frame (the
// posing pass: the camera look has turned the body and the view by then). `Override` replaces the
// pivot's local position and Euler angles with the sum, `Add` adds the sum to them.
class MotionApplier : public engine::Behaviour {
public:
    static constexpr bool lateUpdatePoses = true;

    ApplyMode applyMode = ApplyMode::Override;
    std::vector<engine::Ref<Motion>> motions; // in subscription order
    engine::Ref<engine::Transform> thisTransform;

    // Appends the motion (no duplicate check).
    void Subscribe(Motion& motion);

    // On creation.
    void awake() override;
    // After all frame updates (the posing pass).
    void lateUpdate() override;

    static void describe(engine::TypeBuilder<MotionApplier>& t);
};

} // namespace game
