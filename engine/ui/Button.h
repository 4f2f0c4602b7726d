#pragma once

#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button. A press runs the calls authored in `onClick`, then the listeners added at run
// time (`onClick.addListener(...)`), in the order they were added.
class Button : public Selectable, public PointerClickHandler {
public:
    static void describe(TypeBuilder<Button>& t);

    // Presses the button when it is active, enabled and interactable; returns whether it did.
    bool press();
    void onPointerClick() override { press(); }

    AuthoredEvent onClick;
};

} // namespace engine
