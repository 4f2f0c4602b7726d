/*
 * Keeps the UiSystem told of the canvas as it is enabled and disabled, and derives its scale and
 * root status from its object and the parents above.
 */
#include "engine/ui/Canvas.h"

#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder).method("setEnabled", &Behaviour::setEnabled);
}

float Canvas::scaleFactorFor(Vector2 screenSize) const {
    const CanvasScaler* scaler = sceneObject().getComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->scaleFactorFor(screenSize) : 1.0f;
}

// Starts at the parent, so the canvas doesn't count itself.
bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = sceneObject().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::onEnable() { World::current().system<UiSystem>().canvasEnabled(*this); }

// Unlike onEnable, this uses findSystem, which never creates a UiSystem, and tolerates having no
// current world.
void Canvas::onDisable() {
    if (World* world = World::currentOrNull())
        if (UiSystem* ui = world->findSystem<UiSystem>()) ui->canvasDisabled(*this);
}

} // namespace engine
