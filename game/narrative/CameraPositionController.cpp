/*
 * Switches between the gameplay camera held by GameManager and a cutscene camera by toggling their
 * scene objects. setCameraPosition() reads an authored shot, poses the cutscene camera and sets up
 * its look-at component; turnOffCamera() swaps back. The look-at is found in start() and used
 * unchecked afterwards, so shots and targets must be requested after that.
 */
#include "game/narrative/CameraPositionController.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "game/mission/GameManager.h"

#include <string>

namespace game {

namespace {

// Copies the pose once: the camera does not follow if the source transform moves later.
void takePose(engine::SceneObject& camera, const engine::Transform& pose) {
    camera.transform().setPositionAndRotation(pose.position(), pose.rotation());
}

} // namespace

void CameraPositionController::describe(engine::TypeBuilder<CameraPositionController>& t) {
    t.field("objectiveCam", &CameraPositionController::objectiveCam)
        .field("transformsWithTypes", &CameraPositionController::transformsWithTypes)
        .state("lookAtTarget", &CameraPositionController::lookAtTarget)
        .method("setCameraPosition", &CameraPositionController::setCameraPosition)
        .method("setTarget", &CameraPositionController::setTarget)
        .method("setLookAtTargetCam", &CameraPositionController::setLookAtTargetCam)
        .method("turnOffCamera", &CameraPositionController::turnOffCamera);
}

void CameraPositionController::awake() { Instance = *this; }

void CameraPositionController::start() { lookAtTarget = objectiveCam->getComponent<CameraLookAtTarget>(); }

void CameraPositionController::setCameraPosition(int index) {
    // A shot number that is not authored leaves both cameras as they are: cutting the gameplay
    // camera first would leave the player looking at nothing.
    if (index < 0 || index >= static_cast<int>(transformsWithTypes.size())) {
        // With 3 shots authored, 0 to 2 pass, while -1 and 3 are logged and ignored.
        engine::Console::error("CameraPositionController: no camera shot " + std::to_string(index) + " on '" +
                               sceneObject().path() + "' (" + std::to_string(transformsWithTypes.size()) +
                               " shots authored)");
        return;
    }
    const CameraTransformsWithType shot = transformsWithTypes[static_cast<std::size_t>(index)];
    engine::SceneObject& mainCamera = *GameManager::Instance->mainCamera;
    mainCamera.setActive(false);
    // The pose is set while the cutscene camera has yet to be switched on here, so it comes on
    // already in place.
    takePose(*objectiveCam, *shot.camTransform);
    // Without aiming the look-at keeps its old target, switched off.
    if (shot.isLookAtTarget) lookAtTarget->target = shot.target;
    // Set for plain shots too: a look-at left running from an aimed shot would overwrite the
    // authored rotation at its next update.
    lookAtTarget->setEnabled(shot.isLookAtTarget);
    objectiveCam->setActive(true);
    mainCamera.setActive(false);
}

void CameraPositionController::setTarget(engine::Ref<engine::Transform> transform) { lookAtTarget->target = transform; }

// The rotation taken here lasts until the look-at's next update if a target is set. That target
// comes from setTarget() or the last aimed shot.
void CameraPositionController::setLookAtTargetCam(engine::Ref<engine::Transform> watchTransform) {
    takePose(*objectiveCam, *watchTransform);
    lookAtTarget->setEnabled(true);
}

void CameraPositionController::turnOffCamera() {
    objectiveCam->setActive(false);
    GameManager::Instance->mainCamera->setActive(true);
}

} // namespace game
