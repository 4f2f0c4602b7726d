/*
 * Gives a button two ways to be pressed: a direct press() that runs onClick, and shortcut keys
 * polled each frame. Enabling turns the authored key names into keys; update() then submits the
 * button's object through the UI when one goes down.
 */
#include "engine/ui/Button.h"

#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/log/Console.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

void Button::describe(TypeBuilder<Button>& t) {
    t.base<Selectable>().field("onClick", &Button::onClick).field("shortcuts", &Button::shortcuts);
}

bool Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    onClick.invoke();
    return true;
}

} // namespace engine

namespace engine {

// The names are resolved only here, so a change to `shortcuts` takes effect at the next enable. An
// unknown name is logged and skipped; the rest still work.
void Button::onEnable() {
    Selectable::onEnable();
    shortcutKeys_.clear();
    for (const std::string& name : shortcuts) {
        if (const auto key = keyFromName(name)) shortcutKeys_.push_back(*key);
        else Console::error("Button on " + sceneObject().path() + ": the shortcut '" + name + "' is not a key name");
    }
}

void Button::update() {
    if (shortcutKeys_.empty() || InputBindings::current().isListening()) return;
    const bool pressed = std::any_of(shortcutKeys_.begin(), shortcutKeys_.end(), [](Key k) { return Input::getKeyDown(k); });
    if (!pressed || !isInteractable()) return;
    UiSystem& ui = World::current().system<UiSystem>();
    const auto* rect = dynamic_cast<const RectTransform*>(&transform());
    // The frame number lives in the UiSystem, so all buttons share it.
    if (!rect || ui.lastShortcutFrame() == Time::frameCount()) return;
    // What a pointer at the button's centre would press.
    if (ui::hitTest(rect->screenRect(ui.screenSize()).center(), ui.screenSize()) != &sceneObject()) return;
    // Recorded first, so code run by the submit already finds this frame used.
    ui.setLastShortcutFrame(Time::frameCount());
    ui::submit(sceneObject());
}

} // namespace engine
