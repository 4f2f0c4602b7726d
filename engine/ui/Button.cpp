#include "engine/ui/Button.h"

#include "engine/data/Reflection.h"

namespace engine {

void Button::describe(TypeBuilder<Button>& t) { t.base<Selectable>().field("onClick", &Button::onClick); }

bool Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    onClick.invoke();
    return true;
}

} // namespace engine
