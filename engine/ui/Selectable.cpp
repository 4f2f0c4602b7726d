/*
 * Tracks whether a control is usable, hovered, pressed or selected, and turns that into a tint.
 * Setters ignore repeated values and otherwise call stateChanged, which either applies the new
 * tint at once or starts a fade and announces it to the UiSystem; advanceTint then moves the fade
 * on by elapsed time. Enabling, disabling and changes of interactability also tell the UiSystem
 * that the set of controls changed.
 */
#include "engine/ui/Selectable.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Navigation::describe(TypeBuilder<Navigation>& t) {
    t.field("mode", &Navigation::mode)
        .field("selectOnUp", &Navigation::selectOnUp)
        .field("selectOnDown", &Navigation::selectOnDown)
        .field("selectOnLeft", &Navigation::selectOnLeft)
        .field("selectOnRight", &Navigation::selectOnRight)
        .field("focusOrder", &Navigation::focusOrder);
}

void ColorBlock::describe(TypeBuilder<ColorBlock>& t) {
    t.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("selectedColor", &ColorBlock::selectedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier)
        .field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.property("interactable", &Selectable::interactable, &Selectable::setInteractable)
        .field("targetGraphic", &Selectable::targetGraphic_)
        .field("navigation", &Selectable::navigation)
        .field("colors", &Selectable::colors)
        .readOnly("currentSelectionState", &Selectable::currentSelectionState)
        .method("setInteractable", &Selectable::setInteractable)
        .method("setEnabled", &Behaviour::setEnabled);
}

namespace {
void controlsChanged() {
    // Without a current world there is no system to tell, so the call does nothing.
    if (World* world = World::currentOrNull()) world->system<UiSystem>().controlsChanged();
}
} // namespace

void Selectable::setInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    controlsChanged();
    stateChanged();
}

// Combines the control's own flag with the canvas groups in effect. currentSelectionState looks at
// the flag alone, so a control blocked by a group can still report Normal or Highlighted.
bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::effectAt(sceneObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return sceneObject().getComponent<Graphic>();
}

void Selectable::setHovered(bool v) {
    // Returning early keeps a repeated value from restarting the fade.
    if (v == hovered_) return;
    hovered_ = v;
    stateChanged();
}

void Selectable::setPressed(bool v) {
    if (v == pressed_) return;
    pressed_ = v;
    stateChanged();
}

void Selectable::setSelected(bool v) {
    if (v == selected_) return;
    selected_ = v;
    stateChanged();
}

SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: a selected control that is hovered and pressed shows Pressed, and
    // falls back to Highlighted on release while the pointer stays.
    if (!interactable_) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

Color Selectable::tintFor(SelectionState state) const {
    Color c = colors.normalColor;
    switch (state) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    // Returned directly, so colorMultiplier does not affect the disabled colour.
    case SelectionState::Disabled: return colors.disabledColor;
    }
    // Brightness only: a half-transparent control stays as transparent.
    const float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a};
}

// A usable state's tint fades in from the one shown; an unusable control is tinted at draw
// time (it also depends on the canvas groups above), so its fade target is left alone.
void Selectable::stateChanged() {
    const SelectionState state = currentSelectionState();
    if (state == SelectionState::Disabled) return;
    const Color target = tintFor(state);
    World* world = World::currentOrNull();
    // With no duration, no world or an inactive control there is no fade to run, so the tint jumps
    // to its target.
    if (colors.fadeDuration <= 0.0f || !world || !isActiveAndEnabled()) {
        tint_ = tintTo_ = target;
        tinting_ = false;
        return;
    }
    // Starts from the tint shown now, so a fade interrupted halfway turns towards the new colour
    // without a jump.
    tintFrom_ = tint_;
    tintTo_ = target;
    tintElapsed_ = 0.0f;
    tinting_ = true;
    world->system<UiSystem>().tintStarted(*this);
}

bool Selectable::advanceTint(float realDt) {
    if (!tinting_) return false;
    tintElapsed_ += realDt;
    // With a fadeDuration of 0.1, a step of 0.025 gives t = 0.25; a long step is held at 1 and
    // ends exactly on the target.
    const float t = mathf::clamp01(tintElapsed_ / colors.fadeDuration);
    tint_ = Color::lerp(tintFrom_, tintTo_, t);
    if (t >= 1.0f) tinting_ = false;
    // True while the fade still has time to run, false on the step that completes it.
    return tinting_;
}

void Selectable::onEnable() {
    // Shown at once in its state: a control that appears does not fade in from another tint.
    const SelectionState state = currentSelectionState();
    // A control that starts out unusable takes the normal tint, so once made interactable it has a
    // usable colour to fade from.
    tint_ = tintTo_ = tintFor(state == SelectionState::Disabled ? SelectionState::Normal : state);
    tinting_ = false;
    controlsChanged();
}

void Selectable::onDisable() {
    // Written directly instead of through the setters, so no fade starts on a control that is
    // going away; onEnable sets the tint afresh.
    hovered_ = pressed_ = selected_ = false;
    tinting_ = false;
    controlsChanged();
}

} // namespace engine
