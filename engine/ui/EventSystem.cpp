/*
 * Turns pointer positions and key submits into calls on click handlers, and keeps the hover and
 * press states of controls up to date. A click at a point finds the graphic there through the
 * UiSystem, asks clickBlocker whether anything stops it, tells the observer, moves keyboard focus
 * and then runs the handlers of the click target. A submit shares the check and the delivery but
 * skips the observer and the focus change. The observer and the hovered and pressed controls are
 * static state that outlasts single calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace engine::ui {

namespace {

// A component that is not a Behaviour has no enabled switch and counts as enabled.
bool componentEnabled(const Component& c) {
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->isActiveAndEnabled();
}

bool isHandler(const Component& c) { return dynamic_cast<const PointerClickHandler*>(&c) && componentEnabled(c); }

// A handler that would act on a click: enabled, and interactable when it is a control.
bool handlerActs(const Component& c) {
    if (!isHandler(c)) return false;
    const auto* s = dynamic_cast<const Selectable*>(&c);
    return !s || s->interactable();
}

std::string quoted(const SceneObject& o) { return "'" + o.path() + "'"; }

} // namespace

// Uses isHandler, not handlerActs: a disabled handler is passed over and the search goes on
// upwards, but an enabled control that is not interactable still catches the click, so it does not
// reach a handler further up.
SceneObject* clickTarget(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (isHandler(*c)) return const_cast<SceneObject*>(o);
    return nullptr;
}

std::string clickBlocker(const SceneObject& object) {
    if (!object.activeInHierarchy()) return quoted(object) + " is not active in the hierarchy";
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const Canvas* canvas = o->getComponent<Canvas>(); canvas && !canvas->enabled())
            return "the canvas on " + quoted(*o) + " is disabled";
    const SceneObject* target = clickTarget(object);
    if (!target) return "nothing at or above " + quoted(object) + " takes clicks (no button or click handler)";
    // Groups are read from the clicked object, not from the target, so a group between the two can
    // stop the click as well.
    const CanvasGroup::Effect groups = CanvasGroup::effectAt(object);
    if (!groups.blocksRaycasts || !groups.interactable) {
        const std::string where = groups.blocker ? quoted(groups.blocker->sceneObject()) : quoted(object);
        return !groups.blocksRaycasts ? "the canvas group on " + where + " lets clicks through (blocksRaycasts is false)"
                                      : "the canvas group on " + where + " is not interactable";
    }
    for (const auto& c : target->components())
        if (handlerActs(*c)) return {};
    for (const auto& c : target->components())
        if (isHandler(*c)) return "the " + c->typeName() + " on " + quoted(*target) + " is not interactable";
    return "nothing at or above " + quoted(object) + " takes clicks";
}

namespace {
// Being a local static, it is built on first use, whatever order other files' statics are set up
// in.
std::function<void(SceneObject&)>& clickObserver() {
    static std::function<void(SceneObject&)> observer;
    return observer;
}
} // namespace

void setClickObserver(std::function<void(SceneObject& clicked)> observer) { clickObserver() = std::move(observer); }

namespace {

// The handlers of `object`'s click target run, once clickBlocker has let the click through.
bool deliver(SceneObject& object) {
    // Not checked for null: callers must first get an empty answer from clickBlocker, which means
    // that a target exists.
    SceneObject* target = clickTarget(object);
    // A handler may change the object's components; hold them by reference and check each again.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (handlerActs(*c)) handlers.emplace_back(c.get());
    bool handled = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (!c || !handlerActs(*c)) continue;
        // Set before the call, so a click counts as taken once a handler is entered, whatever the
        // handler does.
        handled = true;
        World::current().guarded(c, "onPointerClick", [&] { dynamic_cast<PointerClickHandler*>(c)->onPointerClick(); });
    }
    return handled;
}

// Hover and press are held apart: moving off a pressed control changes the hover only, and the
// press lasts until pointerReleased.
struct PointerControls {
    Ref<Selectable> hovered;
    Ref<Selectable> pressed;
};

PointerControls& pointerControls() {
    static PointerControls controls;
    return controls;
}

} // namespace

// A null object gives nullptr, so a graphicAt result can be passed straight in.
Selectable* controlAt(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent())
        if (auto* s = o->getComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool click(SceneObject& object) {
    if (!clickBlocker(object).empty()) return false;
    // Told before the handlers run, so the observer sees the object before they can change it.
    if (clickObserver()) clickObserver()(object);
    // A clicked control takes the keyboard's focus, as it would in any desktop interface.
    if (UiNavigator* navigator = World::current().system<UiSystem>().navigator())
        if (Selectable* control = controlAt(&object)) navigator->select(control);
    return deliver(object);
}

bool submit(SceneObject& object) { return clickBlocker(object).empty() && deliver(object); }

void pointerMoved(std::optional<Vector2> screenPoint, Vector2 screenSize) {
    Selectable* now = screenPoint ? controlAt(World::current().system<UiSystem>().graphicAt(*screenPoint, screenSize)) : nullptr;
    PointerControls& p = pointerControls();
    // An unchanged control gets no new setHovered call; otherwise the old one is cleared before
    // the new one is set.
    if (p.hovered.get() == now) return;
    if (Selectable* before = p.hovered.get()) before->setHovered(false);
    p.hovered = now;
    if (now) now->setHovered(true);
}

void pointerPressed(Vector2 screenPoint, Vector2 screenSize) {
    // Ends a press whose release was never reported, so two controls cannot both stay pressed.
    pointerReleased();
    Selectable* control = controlAt(World::current().system<UiSystem>().graphicAt(screenPoint, screenSize));
    if (!control || !control->isInteractable()) return;
    pointerControls().pressed = control;
    control->setPressed(true);
}

void pointerReleased() {
    if (Selectable* control = pointerControls().pressed.get()) control->setPressed(false);
    pointerControls().pressed.reset();
}

SceneObject* hitTest(Vector2 screenPoint, Vector2 screenSize) {
    SceneObject* hit = World::current().system<UiSystem>().graphicAt(screenPoint, screenSize);
    return hit ? clickTarget(*hit) : nullptr;
}

bool clickAt(Vector2 screenPoint, Vector2 screenSize) {
    SceneObject* hit = World::current().system<UiSystem>().graphicAt(screenPoint, screenSize);
    return hit && click(*hit);
}

Text* findText(const SceneObject& object) {
    if (Text* t = object.getComponent<Text>()) return t;
    if (Text* t = object.getComponentInChildren<Text>(false)) return t;
    return object.getComponentInChildren<Text>(true);
}

std::optional<std::string> shownText(const SceneObject& object) {
    // An empty input field gives an empty string, not nullopt.
    if (const InputField* field = object.getComponent<InputField>()) return field->text();
    if (const Text* t = findText(object)) return t->text();
    return std::nullopt;
}

} // namespace engine::ui
