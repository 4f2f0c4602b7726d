#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Reflection.h"
#include "engine/ui/InputField.h"

namespace engine {
class Button;
}

#include <string>

namespace game {

// The keypad screen: digits typed into a field, back-space, clear, reveal and submit, each key
// with the keypad click. The right code closes the keypad and runs the level's event; a wrong one
// only clears the entry, with no limit on attempts.
class UserInputHandler : public engine::Behaviour {
public:
    static inline engine::Ref<UserInputHandler> Instance;

    engine::Ref<engine::SceneObject> inputScreen;
    engine::Ref<engine::SceneObject> submitBtn; // carries a button
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::SceneObject> showPinBtn;
    int codeLength = 4; // digits needed before submitting is allowed
    engine::Ref<engine::SceneObject> doorLockDestinationPoint; // authored with the keypad; unused
    engine::AuthoredEvent afterCorrectAns;
    int maxInput = 4; // authored; unused

    static void describe(engine::TypeBuilder<UserInputHandler>& t);

    // On creation.
    void awake() override;

    // Opening or closing the keypad draws a new code and clears the entry.
    void setInputScreen(bool boolean);
    void inputData(std::string input);
    void removeLastChar();
    void resetData(bool isPlayerAction);
    void showPin();
    void submitAns();
    void checkLengthOfCode();

private:
    void playClick();
    engine::Button& submitButton() const;
};

} // namespace game
