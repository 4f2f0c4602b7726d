/*
 * Runs a code keypad. The text of inputField is the whole entry: the edit methods change it and
 * then call checkLengthOfCode(), which decides whether the submit button can be pressed.
 * submitAns() compares that text with the code held by CodeGeneratorHandler, and a match closes
 * the screen through setInputScreen(), which asks for a new code on closing as on opening.
 */
#include "game/narrative/UserInputHandler.h"

#include "engine/ui/Button.h"
#include "game/audio/SoundsHandler.h"
#include "game/narrative/CodeGeneratorHandler.h"

#include <stdexcept>

namespace game {

void UserInputHandler::describe(engine::TypeBuilder<UserInputHandler>& t) {
    t.field("inputScreen", &UserInputHandler::inputScreen)
        .field("submitBtn", &UserInputHandler::submitBtn)
        .field("inputField", &UserInputHandler::inputField)
        .field("showPinBtn", &UserInputHandler::showPinBtn)
        .field("codeLength", &UserInputHandler::codeLength)
        .field("doorLockDestinationPoint", &UserInputHandler::doorLockDestinationPoint)
        .field("afterCorrectAns", &UserInputHandler::afterCorrectAns)
        .field("maxInput", &UserInputHandler::maxInput)
        .method("setInputScreen", &UserInputHandler::setInputScreen)
        .method("inputData", &UserInputHandler::inputData)
        .method("removeLastChar", &UserInputHandler::removeLastChar)
        .method("resetData", &UserInputHandler::resetData)
        .method("showPin", &UserInputHandler::showPin)
        .method("submitAns", &UserInputHandler::submitAns)
        .method("checkLengthOfCode", &UserInputHandler::checkLengthOfCode);
}

void UserInputHandler::awake() { Instance = this; }

void UserInputHandler::playClick() {
    SoundsHandler& sounds = *SoundsHandler::Instance;
    sounds.playClip(sounds.getAudioClipOfType(Audio_Type::Multi_Media_Btn));
}

engine::Button& UserInputHandler::submitButton() const {
    auto* button = submitBtn->getComponent<engine::Button>();
    // Callers use the reference at once, so a missing component stops here with the object's name.
    if (!button) throw std::runtime_error("the keypad's submit button '" + submitBtn->name() + "' has no button");
    return *button;
}

void UserInputHandler::setInputScreen(bool boolean) {
    CodeGeneratorHandler::Instance->generateCode();
    resetData(false);
    inputScreen->setActive(boolean);
    // Holds the button off whatever codeLength is: at 0, the check inside resetData() would have
    // enabled it for an empty entry.
    submitButton().setInteractable(false);
}

void UserInputHandler::inputData(std::string input) {
    inputField->setText(inputField->text() + input);
    playClick();
    checkLengthOfCode();
}

void UserInputHandler::removeLastChar() {
    std::string text = inputField->text();
    if (!text.empty()) {
        text.pop_back();
        inputField->setText(std::move(text));
    }
    checkLengthOfCode();
    playClick();
}

void UserInputHandler::resetData(bool isPlayerAction) {
    // Calls from code pass false: submitAns() has already played the click, and opening the screen
    // is not a key press.
    if (isPlayerAction) playClick();
    inputField->setText("");
    checkLengthOfCode();
}

void UserInputHandler::showPin() {
    playClick();
    CodeGeneratorHandler::Instance->showPin(true);
}

void UserInputHandler::submitAns() {
    playClick();
    const std::string stored = CodeGeneratorHandler::Instance->getCode();
    // The size test keeps an empty stored code from matching an empty entry. It is fixed at 4 and
    // does not follow codeLength.
    if (stored.size() == 4 && inputField->text() == stored) {
        resetData(false);
        setInputScreen(false);
        showPinBtn->setActive(false);
        afterCorrectAns.invoke();
    } else {
        resetData(false);
    }
}

void UserInputHandler::checkLengthOfCode() {
    // A minimum, not an exact length: with codeLength 4, "12345" also enables the button, and the
    // comparison in submitAns() then turns it down.
    submitButton().setInteractable(static_cast<int>(inputField->text().size()) >= codeLength);
}

} // namespace game
