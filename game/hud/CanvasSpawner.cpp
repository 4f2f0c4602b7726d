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
    if (canvasTemplate) engine::instantiate(*canvasTemplate);
    if (qualitySettingsTemplate) engine::instantiate(*qualitySettingsTemplate);
}

} // namespace game
