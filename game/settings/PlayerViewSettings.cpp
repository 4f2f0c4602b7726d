/*
 * Puts mouse sensitivity, vertical inversion and field of view onto the camera look and the
 * character, on creation and again when polling shows a new settings revision.
 */
#include "game/settings/PlayerViewSettings.h"

#include "engine/data/Reflection.h"
#include "game/settings/PlayerSettings.h"
#include "game/shooter/CameraLook.h"
#include "game/shooter/Character.h"

namespace game {

void PlayerViewSettings::describe(engine::TypeBuilder<PlayerViewSettings>& t) {
    t.field("cameraLook", &PlayerViewSettings::cameraLook).field("character", &PlayerViewSettings::character);
}

void PlayerViewSettings::awake() {
    // Saved once, before apply overwrites it, so that changes never compound: an authored 2 gives
    // 3 at a setting of 1.5, then 2 again at 1.
    if (cameraLook) authoredSensitivity_ = cameraLook->sensitivity;
    apply();
}

void PlayerViewSettings::update() {
    if (applied_ != PlayerSettings::revision()) apply();
}

void PlayerViewSettings::apply() {
    applied_ = PlayerSettings::revision();
    const PlayerSettings& settings = PlayerSettings::current();
    if (cameraLook)
        cameraLook->sensitivity = {authoredSensitivity_.x * settings.mouseSensitivity,
                                   authoredSensitivity_.y * settings.mouseSensitivity * (settings.invertY ? -1.0f : 1.0f)};
    if (character) character->fieldOfView = settings.fieldOfView;
}

} // namespace game
