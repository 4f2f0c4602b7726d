/*
 * Instantiates the two templates on creation, keeps references to the copies, and switches both
 * copies on and off along with its own component.
 */
#include "game/hud/CanvasSpawner.h"

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

namespace game {

void CanvasSpawner::describe(engine::TypeBuilder<CanvasSpawner>& t) {
    t.field("canvasTemplate", &CanvasSpawner::canvasTemplate)
        .field("qualitySettingsTemplate", &CanvasSpawner::qualitySettingsTemplate);
}

void CanvasSpawner::awake() {
    // Either template may be missing; its reference then stays empty and showSpawned skips it.
    if (canvasTemplate) canvas_ = engine::instantiate(*canvasTemplate);
    if (qualitySettingsTemplate) qualityMenu_ = engine::instantiate(*qualitySettingsTemplate);
}

void CanvasSpawner::onEnable() { showSpawned(true); }

void CanvasSpawner::onDisable() { showSpawned(false); }

// Changes only the active state, so the copies are reused and not built again.
void CanvasSpawner::showSpawned(bool shown) {
    if (engine::SceneObject* canvas = canvas_.get()) canvas->setActive(shown);
    if (engine::SceneObject* menu = qualityMenu_.get()) menu->setActive(shown);
}

} // namespace game
