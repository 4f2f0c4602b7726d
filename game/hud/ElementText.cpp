/*
 * Extends the base lookup with the text component on its own object.
 */
#include "game/hud/ElementText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

void ElementText::awake() {
    Element::awake();
    textMesh = sceneObject().getComponent<engine::Text>();
}

} // namespace game
