#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {

// A text entry field. Its text is shown through `textComponent`; `placeholder` is shown while
// the text is empty. Every change of the text is reported through onValueChanged; onEndEdit
// reports the text when editing ends. A click focuses the field; typed text goes through
// `appendText` and `backspace`, so the front end and the scenario runner type the same way.
class InputField : public Selectable, public PointerClickHandler {
public:
    static void describe(TypeBuilder<InputField>& t);

    const std::string& text() const { return text_; }
    // Cut to characterLimit; reports the change through onValueChanged.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    // 0: no limit. Counted in bytes, which is characters for the digits and letters typed here.
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);

    bool isFocused() const { return focused_; }
    void activateInputField();
    // Ends editing: reports the text through onEndEdit.
    void deactivateInputField();
    void appendText(const std::string& typed);
    void backspace();

    void onPointerClick() override;
    void onEnable() override {
        Selectable::onEnable();
        show();
    }
    void onDisable() override;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    AuthoredEventOf<std::string> onValueChanged;
    AuthoredEventOf<std::string> onEndEdit;

private:
    void apply(std::string text, bool notify);
    void show();

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

} // namespace engine
