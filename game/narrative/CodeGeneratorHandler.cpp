/*
 * Keeps a lock code in the preference store, which is the source for what is shown. generateCode()
 * writes a new number on each start, replacing the last one; getCode() reads it back into `code`,
 * and showPin() goes through getCode() so the panel shows the stored value.
 */
#include "game/narrative/CodeGeneratorHandler.h"

#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/app/PrefsConstants.h"

namespace game {

void CodeGeneratorHandler::describe(engine::TypeBuilder<CodeGeneratorHandler>& t) {
    t.state("code", &CodeGeneratorHandler::code)
        .field("codeImage", &CodeGeneratorHandler::codeImage)
        .field("codeText", &CodeGeneratorHandler::codeText)
        .method("generateCode", &CodeGeneratorHandler::generateCode)
        .method("getCode", &CodeGeneratorHandler::getCode)
        .method("showPin", &CodeGeneratorHandler::showPin);
}

// A value missing from the name table falls back to its number, so a type with value 5 would use
// "Code5".
engine::PrefKey<std::string_view, std::string> CodeGeneratorHandler::codeKey(Code_Type type) {
    for (const auto& m : enumMembers(type))
        if (m.value == type) return PrefsConstants::CODE(m.name);
    return PrefsConstants::CODE(std::to_string(static_cast<int>(type)));
}

void CodeGeneratorHandler::awake() { Instance = this; }

void CodeGeneratorHandler::start() { generateCode(); }

void CodeGeneratorHandler::generateCode() {
    // A stream of its own: a seeded run draws the same codes whatever else uses random numbers.
    static engine::RandomStream codes("CodeGeneratorHandler");
    // The upper bound is exclusive: range(1000, 10000) can yield 9999 but not a fifth digit.
    const int drawn = codes.range(lowestCode, highestCode + 1);
    engine::Prefs::set(codeKey(Code_Type::Safe_Lock), std::to_string(drawn));
    getCode();
}

std::string CodeGeneratorHandler::getCode() {
    code = engine::Prefs::get(codeKey(Code_Type::Safe_Lock));
    return code;
}

// The text is refreshed even when hiding, and before the panel is switched, so it does not open on
// an old code.
void CodeGeneratorHandler::showPin(bool boolean) {
    codeText->setText("Code : " + getCode());
    codeImage->setActive(boolean);
}

} // namespace game
