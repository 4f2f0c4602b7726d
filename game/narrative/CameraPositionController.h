#pragma once

#include "engine/data/Describe.h"
#include "game/narrative/CameraLookAtTarget.h"
#include "game/narrative/CameraTransformsWithType.h"

#include <vector>

namespace game {

// The cutscene camera: swaps the gameplay camera for `objectiveCam`, placed at authored shots
// and optionally aimed at a target. Levels and avatar sequences cut to shots by number.
class CameraPositionController : public engine::Behaviour {
public:
    static inline engine::Ref<CameraPositionController> Instance;

    engine::Ref<engine::SceneObject> objectiveCam; // carries a CameraLookAtTarget
    std::vector<CameraTransformsWithType> transformsWithTypes; // indexed by shot number
    engine::Ref<CameraLookAtTarget> lookAtTarget; // objectiveCam's, looked up before the first frame

    static void describe(engine::TypeBuilder<CameraPositionController>& t);

    // On creation.
    void awake() override;
    // Once before the first frame.
    void start() override;

    // Cuts to shot `index`: the gameplay camera off, the cutscene camera on at the shot's pose.
    void setCameraPosition(int index);
    // Aims the cutscene camera at `transform` (whether it aims is left as it is).
    void setTarget(engine::Ref<engine::Transform> transform);
    // Places the cutscene camera at `watchTransform` and switches aiming on; no camera is switched.
    void setLookAtTargetCam(engine::Ref<engine::Transform> watchTransform);
    // Back to the gameplay camera.
    void turnOffCamera();
};

} // namespace game
