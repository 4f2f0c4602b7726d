#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace game {

class CameraLook;
class Character;

// Gives the on-foot rig the player's look settings: the camera look's speed is the authored one
// times "mouseSensitivity" (its vertical part turned round for "invertY"), and the character's
// field of view is "fieldOfView". Follows changes made on the settings screen at once.
class PlayerViewSettings : public engine::Behaviour {
public:
    engine::Ref<CameraLook> cameraLook;
    engine::Ref<Character> character;

    static void describe(engine::TypeBuilder<PlayerViewSettings>& t);

    // On creation: the authored look speed.
    void awake() override;
    // Every frame: a changed setting applies.
    void update() override;

private:
    void apply();
    engine::Vector2 authoredSensitivity_{1.0f, 1.0f};
    std::uint64_t applied_ = ~std::uint64_t{0};
};

} // namespace game
