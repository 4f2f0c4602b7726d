#pragma once

#include "engine/core/Ref.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/FocusSearch.h"

#include <vector>

namespace engine {

struct CallbackContext;
class SceneObject;
class Selectable;

// Menus by keyboard and gamepad: keeps one focused control among those a player could click,
// moves focus and presses the focused control. An InputRouter on the same object routes the
// menu actions to its operations (templates/ui/MenuNavigation.yaml):
//
//   - type: InputRouter
//     actions: input/Menus.yaml
//     routes:
//       - {action: Navigate, call: UiNavigator.OnNavigate}   # arrows, pad, left stick (held: repeats)
//       - {action: Submit, call: UiNavigator.OnSubmit}       # presses the focused control
//       - {action: Cancel, call: UiNavigator.OnCancel}       # runs onCancel
//       - {action: NextFocus, call: UiNavigator.OnNextFocus} # Tab; with Shift held, backwards
//   - type: UiNavigator
//     onCancel: [{ target: /BackHandler, call: GameBackHandler.showBackDialog }]
//
// Focus goes first to the control with the lowest focusOrder (else the first in reading order)
// of what is reachable; when a dialog covers the focused control, focus moves into the dialog
// and comes back to that control when the dialog goes. A clicked control takes focus. While no
// control is reachable (the play itself), nothing is focused and the actions do nothing, so the
// same keys can drive the game. Several navigators: the last one enabled owns focus.
class UiNavigator : public Behaviour {
public:
    static void describe(TypeBuilder<UiNavigator>& t);

    // Runs when Cancel is pressed while a control is focused.
    AuthoredEvent onCancel;
    // Real seconds a direction is held before it repeats, and between repeats.
    float repeatDelay = 0.4f;
    float repeatInterval = 0.12f;
    // A stick must lean this far (0..1) to count as a direction.
    float stickThreshold = 0.5f;
    // While any of these is active in the hierarchy (a control that reads the keys and pad
    // itself, such as a colour picker), the navigator leaves them to it and shows no focus; so
    // it does while a key is being rebound.
    std::vector<Ref<SceneObject>> yieldTo;

    // --- routed input actions ---
    void OnNavigate(const CallbackContext& context);
    void OnSubmit(const CallbackContext& context);
    void OnCancel(const CallbackContext& context);
    void OnNextFocus(const CallbackContext& context);

    // --- focus ---
    Selectable* selected() const { return selected_.get(); }
    // Focuses `control` (nullptr: nothing).
    void select(Selectable* control);
    // Moves focus; returns whether it moved.
    bool move(MoveDirection direction);
    bool stepFocus(bool backwards);
    // Presses the focused control as a click would; returns whether a handler took it.
    bool submit();
    // Looks at what is reachable again: keeps the focus there, or moves it (see above).
    void refresh();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void update() override;

private:
    // The reachable controls now; the index of the focused one among them, or -1.
    int gather();
    bool reachableAndFocused();
    bool yielding() const;

    Ref<Selectable> selected_;
    std::vector<Ref<Selectable>> covered_; // focused before a dialog covered them, latest last
    std::vector<FocusCandidate> candidates_;
    std::vector<Selectable*> controls_;
    unsigned seenStamp_ = 0;
    bool seenAny_ = false;
    // The direction held and when it next repeats (real seconds).
    int heldDirection_ = -1;
    float nextRepeat_ = 0.0f;
    Ref<Selectable> submitting_; // pressed by Submit until it is released
    bool yielded_ = false;
};

} // namespace engine
