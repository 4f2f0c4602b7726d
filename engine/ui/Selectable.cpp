#include "engine/ui/Selectable.h"

#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.property("interactable", &Selectable::interactable, &Selectable::setInteractable)
        .field("targetGraphic", &Selectable::targetGraphic_)
        .field("disabledColor", &Selectable::disabledColor_)
        .method("setInteractable", &Selectable::setInteractable)
        .method("setEnabled", &Behaviour::setEnabled);
}

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::effectAt(sceneObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return sceneObject().getComponent<Graphic>();
}

} // namespace engine
