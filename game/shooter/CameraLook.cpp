/*
 * Turns mouse movement into looking: horizontal motion yaws the character's body, vertical motion
 * pitches this camera within yClamp. start() takes the initial rotations, so the game-mode service
 * must be registered and have a character by then. lateUpdate() adds each frame's turn to the
 * target rotations, then either eases the transforms toward them or applies the turn directly.
 */
#include "game/shooter/CameraLook.h"

#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/IGameModeService.h"
#include "game/shooter/ServiceLocator.h"

#include <cmath>

namespace game {

using engine::Quaternion;
using engine::Vector3;

void CameraLook::describe(engine::TypeBuilder<CameraLook>& t) {
    t.field("sensitivity", &CameraLook::sensitivity)
        .field("yClamp", &CameraLook::yClamp)
        .field("smooth", &CameraLook::smooth)
        .field("interpolationSpeed", &CameraLook::interpolationSpeed);
}

void CameraLook::start() {
    playerCharacter = ServiceLocator::Current().Get<IGameModeService>().GetPlayerCharacter();
    rotationCharacter = playerCharacter->transform().localRotation();
    rotationCamera = transform().localRotation();
}

void CameraLook::lateUpdate() {
    CharacterBehaviour& character = *playerCharacter;
    const bool locked = character.IsCursorLocked();
    // With the cursor unlocked the turn is zero, but smoothing still runs on toward the targets.
    const float x = locked ? engine::Input::getAxisRaw("Mouse X") : 0.0f;
    const float y = locked ? engine::Input::getAxisRaw("Mouse Y") : 0.0f;
    const Quaternion yaw = Quaternion::angleAxis(x * sensitivity.x, Vector3::up());
    const Quaternion pitch = Quaternion::angleAxis(-y * sensitivity.y, Vector3::right());
    // The targets advance in both modes, so switching smoothing on does not ease back to an old
    // view.
    rotationCamera = Clamp(rotationCamera * pitch);
    rotationCharacter = rotationCharacter * yaw;

    engine::Transform& camera = transform();
    engine::Transform& body = character.transform();
    if (smooth) {
        const float k = engine::Time::deltaTime() * interpolationSpeed;
        camera.setLocalRotation(Clamp(Quaternion::slerp(camera.localRotation(), rotationCamera, k)));
        body.setRotation(Quaternion::slerp(body.rotation(), rotationCharacter, k));
    } else {
        camera.setLocalRotation(Clamp(camera.localRotation() * pitch));
        body.setRotation(body.rotation() * yaw);
    }
}

Quaternion CameraLook::Clamp(Quaternion q) const {
    // Dividing by w leaves the tangent of half the pitch in x: for a pure pitch of 60 degrees x is
    // about 0.577, and twice its arctangent gives 60 back. With an upper limit of 45, x becomes
    // tan(22.5 degrees), about 0.414, and normalising restores a unit rotation.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    const float pitch = engine::mathf::clamp(2.0f * engine::mathf::rad2Deg * std::atan(q.x), yClamp.x, yClamp.y);
    q.x = std::tan(0.5f * engine::mathf::deg2Rad * pitch);
    return q.normalized();
}

} // namespace game
