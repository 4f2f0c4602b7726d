#include "packages/touch/TouchControlsVisibility.h"

#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace packages {

void TouchControlsVisibility::describe(engine::TypeBuilder<TouchControlsVisibility>&) {}

// At once when shown, so controls switched on while the keyboard plays never flash in.
void TouchControlsVisibility::onEnable() {
    if (!group_) {
        engine::SceneObject& o = sceneObject();
        engine::CanvasGroup* group = o.getComponent<engine::CanvasGroup>();
        group_ = group ? group : &o.addComponent<engine::CanvasGroup>();
    }
    update();
}

void TouchControlsVisibility::update() {
    if (engine::CanvasGroup* group = group_.get()) group->setAlpha(engine::Input::touchControlsShown());
}

} // namespace packages
