#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

namespace game {

class CharacterBehaviour;

// Turns the character's body from "Mouse X" and pitches this camera from "Mouse Y" (the raw look
// axes that the mouse and the touch look area feed), after all frame updates, while the
// character's cursor is locked. Only the pitch is limited, to `yClamp`.
class CameraLook : public engine::Behaviour {
public:
    engine::Vector2 sensitivity{1.0f, 1.0f};
    engine::Vector2 yClamp{-60.0f, 60.0f};
    bool smooth = false;
    float interpolationSpeed = 25.0f;

    engine::Ref<CharacterBehaviour> playerCharacter;
    engine::Quaternion rotationCharacter;
    engine::Quaternion rotationCamera;

    // Once before the first frame.
    void start() override;
    // After all frame updates.
    void lateUpdate() override;

    // Limits the pitch of `rotation` to `yClamp`, leaving the rest of it.
    engine::Quaternion Clamp(engine::Quaternion rotation) const;

    static void describe(engine::TypeBuilder<CameraLook>& t);
};

} // namespace game
