#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The base of the controls a player can use (button, toggle, slider, text field). A control
// that is not interactable, or that sits under a canvas group that is not interactable, ignores
// the player; its target graphic is then drawn tinted with `disabledColor`.
class Selectable : public Behaviour {
public:
    static void describe(TypeBuilder<Selectable>& t);

    bool interactable() const { return interactable_; }
    void setInteractable(bool v) { interactable_ = v; }
    // The own flag and every canvas group above allow interaction.
    bool isInteractable() const;

    // The graphic tinted by the control's state (the Graphic on the same object when not set).
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }
    Color disabledColor() const { return disabledColor_; }
    void setDisabledColor(Color c) { disabledColor_ = c; }

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Color disabledColor_{0.784f, 0.784f, 0.784f, 0.502f};
};

} // namespace engine
