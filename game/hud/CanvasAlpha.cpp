/*
 * Eases a canvas group's opacity toward full while the cursor is locked and toward a dimmer value
 * while it is free. The group's own alpha is the starting point of each step, so no progress is
 * stored here.
 */
#include "game/hud/CanvasAlpha.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/Log.h"

namespace game {

void CanvasAlpha::describe(engine::TypeBuilder<CanvasAlpha>& t) {
    t.field("canvasGroup", &CanvasAlpha::canvasGroup)
        .field("interpolationSpeed", &CanvasAlpha::interpolationSpeed)
        .field("cursorUnlockedAlpha", &CanvasAlpha::cursorUnlockedAlpha);
}

void CanvasAlpha::Tick() {
    engine::CanvasGroup* group = canvasGroup.get();
    const CharacterBehaviour* character = characterBehaviour.get();
    if (!group || !character) {
        Log::ReferenceError(*this, sceneObject());
        return;
    }
    const float target = character->IsCursorLocked() ? 1.0f : cursorUnlockedAlpha;
    // The share of the gap closed this frame: at speed 12 and 0.02 s it is 0.24, so alpha goes
    // from 1.0 to 0.904 on the way to 0.6. The clamp keeps a long frame from overshooting.
    const float k = engine::mathf::clamp01(engine::Time::deltaTime() * interpolationSpeed);
    group->setAlpha(group->alpha() + (target - group->alpha()) * k);
}

} // namespace game
