#pragma once

#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/input/Key.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace engine {

// A push button. A press runs the calls authored in `onClick`, then the listeners added at run
// time (`onClick.addListener(...)`), in the order they were added.
//
// `shortcuts` name keys ("P", "GamepadStart") that press the button whenever a pointer could:
// while it is usable and nothing covers it. One shortcut press per frame, so a button that a
// press brings up (resume, on the pause screen it opens) waits for the next one.
class Button : public Selectable, public PointerClickHandler {
public:
    static void describe(TypeBuilder<Button>& t);

    // Presses the button when it is active, enabled and interactable; returns whether it did.
    bool press();
    void onPointerClick() override { press(); }

    void onEnable() override;
    void update() override;

    AuthoredEvent onClick;
    std::vector<std::string> shortcuts;

private:
    std::vector<Key> shortcutKeys_;
};

} // namespace engine
