/*
 * Keeps an entry field's text, its focus and the graphics that show them in step. Setters, typing
 * and limit changes all pass through apply, which cuts, stores, redraws and then optionally
 * reports. Typing checks that the control is usable, not that it has focus; focus only decides
 * whether deactivateInputField reports the end of editing.
 */
#include "engine/ui/InputField.h"

#include "engine/data/Reflection.h"

namespace engine {

void InputField::describe(TypeBuilder<InputField>& t) {
    t.base<Selectable>()
        .property("text", &InputField::text, &InputField::setTextWithoutNotify)
        .property("characterLimit", &InputField::characterLimit, &InputField::setCharacterLimit)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .readOnly("isFocused", &InputField::isFocused)
        .method("setText", &InputField::setText)
        .method("activateInputField", &InputField::activateInputField)
        .method("deactivateInputField", &InputField::deactivateInputField);
}

// The cut comes before the comparison, so typing into a full field is no change: with a limit of
// 5, "hello" plus "x" stays "hello" and raises no event. Text and graphics are updated before
// listeners run.
void InputField::apply(std::string text, bool notify) {
    if (characterLimit_ > 0 && text.size() > static_cast<std::size_t>(characterLimit_))
        text.resize(static_cast<std::size_t>(characterLimit_));
    const bool changed = text != text_;
    text_ = std::move(text);
    show();
    if (changed && notify) onValueChanged.invoke(text_);
}

void InputField::setText(std::string text) { apply(std::move(text), true); }
void InputField::setTextWithoutNotify(std::string text) { apply(std::move(text), false); }

void InputField::setCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // A lower limit shortens the present text at once, without an event.
    apply(text_, false);
}

void InputField::activateInputField() {
    if (isActiveAndEnabled() && isInteractable()) focused_ = true;
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again returns early
    // instead of reporting twice.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::appendText(const std::string& typed) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    apply(text_ + typed, true);
}

void InputField::backspace() {
    if (!isActiveAndEnabled() || !isInteractable() || text_.empty()) return;
    std::string shorter = text_;
    // Remove a whole UTF-8 sequence, not half of one: its continuation bytes, then its lead byte.
    while (!shorter.empty() && (static_cast<unsigned char>(shorter.back()) & 0xC0) == 0x80) shorter.pop_back();
    if (!shorter.empty()) shorter.pop_back();
    apply(std::move(shorter), true);
}

void InputField::onPointerClick() { activateInputField(); }

void InputField::onDisable() {
    // Ends editing first, so a focused field still reports its text when it is disabled.
    deactivateInputField();
    Selectable::onDisable();
}

void InputField::show() {
    if (Text* t = textComponent.get()) t->setText(text_);
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

} // namespace engine
