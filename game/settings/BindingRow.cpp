/*
 * Fills one row of the controls screen and passes its button presses on. refresh() applies the
 * current bindings to the asset and writes the matching action's controls for both devices. The
 * rebind methods find the ControlsScreen among the row's parents and hand it the row itself, from
 * which listen() reads the asset and action name.
 */
#include "game/settings/BindingRow.h"

#include "engine/data/Reflection.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Text.h"
#include "game/settings/BindingLabels.h"
#include "game/settings/ControlsScreen.h"

namespace game {

void BindingRow::describe(engine::TypeBuilder<BindingRow>& t) {
    t.field("actions", &BindingRow::actions)
        .field("action", &BindingRow::action)
        .field("label", &BindingRow::label)
        .field("keyboardText", &BindingRow::keyboardText)
        .field("gamepadText", &BindingRow::gamepadText)
        .method("rebindKeyboard", &BindingRow::rebindKeyboard)
        .method("rebindGamepad", &BindingRow::rebindGamepad)
        .method("refresh", &BindingRow::refresh);
}

void BindingRow::rebindKeyboard() {
    // Without a ControlsScreen above the row, the press does nothing.
    if (ControlsScreen* screen = sceneObject().getComponentInParent<ControlsScreen>())
        screen->listen(*this, engine::BindingDevice::Keyboard);
}

void BindingRow::rebindGamepad() {
    if (ControlsScreen* screen = sceneObject().getComponentInParent<ControlsScreen>())
        screen->listen(*this, engine::BindingDevice::Gamepad);
}

void BindingRow::refresh() {
    // Written before the asset test, so the name shows even while no asset is set.
    if (label) label->setText(BindingLabels::action(action));
    if (!actions) return;
    for (const engine::InputActionDefinition& a : engine::InputBindings::current().apply(*actions)) {
        // If no action has this name, both control texts stay as they were.
        if (a.name != action) continue;
        if (keyboardText) keyboardText->setText(BindingLabels::controls(a, engine::BindingDevice::Keyboard));
        if (gamepadText) gamepadText->setText(BindingLabels::controls(a, engine::BindingDevice::Gamepad));
    }
}

} // namespace game
