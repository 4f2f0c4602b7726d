/*
 * Turns menu input into focus moves and presses on the controls UiSystem finds reachable. Each
 * operation first gathers those controls afresh; if the focused one is not among them, refresh
 * picks another before anything else happens. Input callbacks act at once, update repeats a held
 * direction, and lateUpdate repairs focus after the screen has changed. While the navigator
 * yields, focus is remembered but not shown, and new presses are ignored.
 */
#include "engine/ui/UiNavigator.h"

#include "engine/data/Reflection.h"
#include "engine/input/CallbackContext.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bounds the memory of covered controls; when it is full, the oldest is forgotten.
constexpr std::size_t maxCovered = 8;

// A focused slider takes the presses along its bar: a tenth of its range (one for whole numbers).
bool nudgeSlider(Selectable& control, MoveDirection d) {
    auto* slider = dynamic_cast<Slider*>(&control);
    if (!slider) return false;
    const bool horizontal = slider->direction() == SliderDirection::LeftToRight || slider->direction() == SliderDirection::RightToLeft;
    const bool along = horizontal ? (d == MoveDirection::Left || d == MoveDirection::Right)
                                  : (d == MoveDirection::Up || d == MoveDirection::Down);
    // Presses across the bar are left to the caller, so focus can still leave the slider.
    if (!along) return false;
    const bool towardsMax = d == MoveDirection::Right || d == MoveDirection::Up;
    const bool reversed = slider->direction() == SliderDirection::RightToLeft || slider->direction() == SliderDirection::TopToBottom;
    // Whole numbers need a full step: in a range of 0..4 a tenth is 0.4, and 2.4 would round back
    // to 2.
    const float stepSize = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 10.0f;
    // On a right-to-left bar, Left gives towardsMax false and reversed true, so the value rises
    // and the fill grows the way that was pressed.
    slider->setValue(slider->value() + (towardsMax != reversed ? stepSize : -stepSize));
    return true;
}

} // namespace

void UiNavigator::describe(TypeBuilder<UiNavigator>& t) {
    t.field("onCancel", &UiNavigator::onCancel)
        .field("repeatDelay", &UiNavigator::repeatDelay)
        .field("repeatInterval", &UiNavigator::repeatInterval)
        .field("stickThreshold", &UiNavigator::stickThreshold)
        .field("yieldTo", &UiNavigator::yieldTo)
        .state("selected", &UiNavigator::selected_)
        .method("OnNavigate", &UiNavigator::OnNavigate)
        .method("OnSubmit", &UiNavigator::OnSubmit)
        .method("OnCancel", &UiNavigator::OnCancel)
        .method("OnNextFocus", &UiNavigator::OnNextFocus)
        .method("submit", &UiNavigator::submit)
        .method("refresh", &UiNavigator::refresh);
}

void UiNavigator::onEnable() {
    World::current().system<UiSystem>().navigatorEnabled(*this);
    // Makes the next lateUpdate that does not yield refresh, whatever the stamp says.
    seenAny_ = false;
}

void UiNavigator::onDisable() {
    // There may be no current world at this point, so there may be nothing to unregister from.
    if (World* world = World::currentOrNull()) world->system<UiSystem>().navigatorDisabled(*this);
    select(nullptr);
    // No release will be handled for this press any more, so the control is let go here.
    if (Selectable* s = submitting_.get()) s->setPressed(false);
    submitting_.reset();
    covered_.clear();
    heldDirection_ = -1;
}

void UiNavigator::select(Selectable* control) {
    Selectable* before = selected_.get();
    if (before == control) return;
    if (before) before->setSelected(false);
    selected_ = control;
    // While yielding, the control becomes the selected one without showing it; lateUpdate turns
    // the highlight on later.
    if (control) control->setSelected(!yielded_);
}

int UiNavigator::gather() {
    UiSystem& ui = World::current().system<UiSystem>();
    // Fills two parallel lists: an index into candidates_ is also the index of its control in
    // controls_. Indices and raw pointers hold only until the next gather.
    ui.focusableControls(ui.screenSize(), candidates_, controls_);
    const auto at = std::find(controls_.begin(), controls_.end(), selected_.get());
    return at == controls_.end() ? -1 : static_cast<int>(at - controls_.begin());
}

void UiNavigator::refresh() {
    // Recorded before the early return, so a focus that is still reachable also counts this screen
    // as seen.
    seenStamp_ = World::current().system<UiSystem>().controlsStamp();
    seenAny_ = true;
    if (gather() >= 0) return;
    // Still there but out of reach: a dialog covers it; focus comes back to it afterwards.
    if (Selectable* old = selected_.get(); old && old->isActiveAndEnabled()) {
        // Removing the old entry first keeps each control in the list once and puts it at the
        // latest place; dead references go too.
        std::erase_if(covered_, [&](const Ref<Selectable>& r) { return r.get() == old || !r; });
        if (covered_.size() == maxCovered) covered_.erase(covered_.begin());
        covered_.emplace_back(*old);
    }
    // Searches from the latest covered control, so nested dialogs hand focus back in reverse
    // order.
    for (auto it = covered_.rbegin(); it != covered_.rend(); ++it) {
        const auto at = std::find(controls_.begin(), controls_.end(), it->get());
        if (at == controls_.end()) continue;
        // Turns the reverse iterator into the forward one for the same element, which erase needs.
        covered_.erase(std::next(it).base());
        select(*at);
        return;
    }
    const int first = focus::step(candidates_, -1, false);
    select(first >= 0 ? controls_[static_cast<std::size_t>(first)] : nullptr);
}

bool UiNavigator::reachableAndFocused() {
    if (gather() < 0) refresh();
    return selected_.get() != nullptr;
}

bool UiNavigator::move(MoveDirection direction) {
    const int at = gather();
    if (at < 0) {
        // The first press shows where focus is before it moves anything.
        refresh();
        return selected_.get() != nullptr;
    }
    // A slider takes the press even at the end of its range, where the clamped value stays put, so
    // focus does not slip away.
    if (nudgeSlider(*controls_[static_cast<std::size_t>(at)], direction)) return true;
    const int to = focus::inDirection(candidates_, at, direction);
    if (to < 0) return false;
    select(controls_[static_cast<std::size_t>(to)]);
    return true;
}

bool UiNavigator::stepFocus(bool backwards) {
    const int to = focus::step(candidates_, gather(), backwards);
    if (to < 0) return false;
    select(controls_[static_cast<std::size_t>(to)]);
    return true;
}

bool UiNavigator::submit() {
    // A press made with nothing focused only brings focus up; it never activates a control that
    // was not shown as focused.
    if (gather() < 0) {
        refresh();
        return false;
    }
    return ui::submit(selected_->sceneObject());
}

bool UiNavigator::yielding() const {
    // A key pressed while the controls screen waits for one is the answer, not a menu key.
    if (InputBindings::current().isListening()) return true;
    for (const Ref<SceneObject>& r : yieldTo)
        if (const SceneObject* o = r.get(); o && o->activeInHierarchy()) return true;
    return false;
}

void UiNavigator::OnNavigate(const CallbackContext& context) {
    if (yielding()) return;
    // Releasing reads as a centred stick, which clears the held direction below.
    const Vector2 v = context.canceled() ? Vector2{} : context.readValue<Vector2>();
    int direction = -1;
    if (std::max(std::abs(v.x), std::abs(v.y)) >= stickThreshold) {
        // The larger axis wins and a tie goes to the vertical: (0.7, 0.4) is Right, (0.6, -0.6) is
        // Down.
        const bool across = std::abs(v.x) > std::abs(v.y);
        direction = static_cast<int>(across ? (v.x > 0 ? MoveDirection::Right : MoveDirection::Left)
                                            : (v.y > 0 ? MoveDirection::Up : MoveDirection::Down));
    }
    // A stick can report many values while it leans one way; only a change of direction moves
    // focus.
    if (direction == heldDirection_) return;
    heldDirection_ = direction;
    if (direction < 0) return;
    nextRepeat_ = Time::unscaledTime() + repeatDelay;
    move(static_cast<MoveDirection>(direction));
}

void UiNavigator::OnSubmit(const CallbackContext& context) {
    // Handled before the yielding check, so a control pressed before the navigator began to yield
    // is still released.
    if (context.canceled()) {
        if (Selectable* s = submitting_.get()) s->setPressed(false);
        submitting_.reset();
        return;
    }
    if (!context.started() || yielding() || !reachableAndFocused()) return;
    Selectable* control = selected_.get();
    if (Selectable* s = submitting_.get(); s && s != control) s->setPressed(false);
    // Remembered apart from the focus, which may move before the key comes up; the release must
    // reach the control that was pressed.
    submitting_ = control;
    control->setPressed(true);
    ui::submit(control->sceneObject());
}

void UiNavigator::OnCancel(const CallbackContext& context) {
    if (context.started() && !yielding() && reachableAndFocused()) onCancel.invoke();
}

void UiNavigator::OnNextFocus(const CallbackContext& context) {
    if (!context.started() || yielding()) return;
    stepFocus(Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift));
}

// A held direction repeats, in real time (menus are used while the game is paused).
void UiNavigator::update() {
    if (heldDirection_ < 0 || Time::unscaledTime() < nextRepeat_) return;
    // Counts from the due time, not from now, so frame length does not slow the rate: with the
    // defaults, a press at 10.0 repeats at 10.4, 10.52 and 10.64. At most one move is made per
    // frame.
    nextRepeat_ += repeatInterval;
    move(static_cast<MoveDirection>(heldDirection_));
}

// After the frame's updates, so a screen opened this frame shows its focus this frame.
void UiNavigator::lateUpdate() {
    if (yielding() != yielded_) {
        yielded_ = !yielded_;
        // A direction held across the switch must not go on repeating on the other side.
        heldDirection_ = -1;
        if (Selectable* s = selected_.get()) s->setSelected(!yielded_);
    }
    if (yielded_) return;
    const unsigned stamp = World::current().system<UiSystem>().controlsStamp();
    Selectable* s = selected_.get();
    // Checked apart from the stamp, so focus also leaves a control that has just become unusable.
    const bool lost = s && (!s->isActiveAndEnabled() || !s->isInteractable());
    // A refresh walks the whole UI, so it runs only when one of these signs calls for it.
    if (!seenAny_ || stamp != seenStamp_ || lost) refresh();
}

} // namespace engine
