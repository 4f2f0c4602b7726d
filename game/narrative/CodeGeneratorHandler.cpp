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

std::string CodeGeneratorHandler::codeKey(Code_Type type) {
    for (const auto& m : enumMembers(type))
        if (m.value == type) return std::string(PrefsConstants::CODE) + m.name;
    return std::string(PrefsConstants::CODE) + std::to_string(static_cast<int>(type));
}

void CodeGeneratorHandler::awake() { Instance = this; }

void CodeGeneratorHandler::start() { generateCode(); }

void CodeGeneratorHandler::generateCode() {
    const int drawn = engine::Random::range(lowestCode, highestCode + 1);
    engine::Prefs::setString(codeKey(Code_Type::Safe_Lock), std::to_string(drawn));
    getCode();
}

std::string CodeGeneratorHandler::getCode() {
    code = engine::Prefs::getString(codeKey(Code_Type::Safe_Lock));
    return code;
}

void CodeGeneratorHandler::showPin(bool boolean) {
    codeText->setText("Code : " + getCode());
    codeImage->setActive(boolean);
}

} // namespace game
