#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/data/EnumMember.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"

#include <span>

namespace engine {

class Selectable;

// How the keyboard and the gamepad move focus away from a control: not at all (the control is
// never focused by them), only left and right, only up and down, to the nearest control in the
// pressed direction, or to the neighbours named for each direction.
enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

inline std::span<const EnumMember<NavigationMode>> enumMembers(NavigationMode) {
    static constexpr EnumMember<NavigationMode> m[] = {{"None", NavigationMode::None},
                                                       {"Horizontal", NavigationMode::Horizontal},
                                                       {"Vertical", NavigationMode::Vertical},
                                                       {"Automatic", NavigationMode::Automatic},
                                                       {"Explicit", NavigationMode::Explicit}};
    return m;
}

// A control's place in keyboard and gamepad navigation. `focusOrder` orders Tab: controls with
// an order of 1 or more come first, lowest first; those left at 0 follow in reading order (top
// row first, left to right).
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
    int focusOrder = 0;

    static void describe(TypeBuilder<Navigation>& t);
};

// The tint a control's target graphic is drawn with in each usable state, its red, green and
// blue times `colorMultiplier`; changes between them fade over `fadeDuration` real seconds. A control that
// becomes unusable shows `disabledColor` at once, as it is (not multiplied). The defaults keep the
// graphic's own colour, a little brighter under the pointer, brightest with the keyboard's or
// pad's focus, darker while held down.
struct ColorBlock {
    Color normalColor{2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    Color highlightedColor{0.8f, 0.8f, 0.8f, 1.0f};
    Color pressedColor{0.36f, 0.36f, 0.36f, 1.0f};
    Color selectedColor{0.95f, 0.95f, 0.95f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.5f;
    float fadeDuration = 0.1f;

    static void describe(TypeBuilder<ColorBlock>& t);
};

// What a control shows, strongest first: unusable, held down (pointer or Submit), under the
// pointer, focused, or none of these.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

inline std::span<const EnumMember<SelectionState>> enumMembers(SelectionState) {
    static constexpr EnumMember<SelectionState> m[] = {{"Normal", SelectionState::Normal},
                                                       {"Highlighted", SelectionState::Highlighted},
                                                       {"Pressed", SelectionState::Pressed},
                                                       {"Selected", SelectionState::Selected},
                                                       {"Disabled", SelectionState::Disabled}};
    return m;
}

// The base of the controls a player can use (button, toggle, slider, text field). A control
// that is not interactable, or that sits under a canvas group that is not interactable, ignores
// the player. Its target graphic is drawn tinted by its state (see ColorBlock): hovered by the
// pointer, held down, focused by the keyboard or gamepad (UiNavigator), or unusable.
class Selectable : public Behaviour {
public:
    static void describe(TypeBuilder<Selectable>& t);

    bool interactable() const { return interactable_; }
    void setInteractable(bool v);
    // The own flag and every canvas group above allow interaction.
    bool isInteractable() const;

    // The graphic tinted by the control's state (the Graphic on the same object when not set).
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }
    Color disabledColor() const { return colors.disabledColor; }
    void setDisabledColor(Color c) { colors.disabledColor = c; }

    // --- states, set by the event system (pointer) and the navigator (focus, Submit) ---
    bool isHovered() const { return hovered_; }
    void setHovered(bool v);
    bool isPressed() const { return pressed_; }
    void setPressed(bool v);
    bool isSelected() const { return selected_; }
    void setSelected(bool v);
    // The state shown, leaving aside canvas groups (the draw walk knows those).
    SelectionState currentSelectionState() const;
    // The tint of the usable state now shown, part way through its fade.
    Color currentTint() const { return tint_; }
    // One frame of the tint's fade, in real seconds; returns whether it goes on (UiSystem).
    bool advanceTint(float realDt);

    void onEnable() override;
    void onDisable() override;

    Navigation navigation;
    ColorBlock colors;

private:
    Color tintFor(SelectionState state) const;
    void stateChanged();

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
    // The fade between usable states' tints.
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
    Color tintFrom_{1.0f, 1.0f, 1.0f, 1.0f};
    Color tintTo_{1.0f, 1.0f, 1.0f, 1.0f};
    float tintElapsed_ = 0.0f;
    bool tinting_ = false;
};

} // namespace engine
