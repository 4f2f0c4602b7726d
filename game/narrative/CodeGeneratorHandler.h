#pragma once

#include "engine/data/FieldTypes.h"
#include "engine/data/Reflection.h"
#include "engine/prefs/PrefKey.h"
#include "engine/ui/Text.h"

#include <span>
#include <string>

namespace game {

// What a code locks; its code is stored under "Code" followed directly by the type's name.
enum class Code_Type : int { Safe_Lock = 0 };

inline std::span<const engine::EnumMember<Code_Type>> enumMembers(Code_Type) {
    static constexpr engine::EnumMember<Code_Type> m[] = {{"Safe_Lock", Code_Type::Safe_Lock}};
    return m;
}

// Draws the four-digit code of a lock, keeps it in the preference store and reveals it on request.
class CodeGeneratorHandler : public engine::Behaviour {
public:
    static inline engine::Ref<CodeGeneratorHandler> Instance;
    static constexpr int lowestCode = 1000;
    static constexpr int highestCode = 9999;

    std::string code; // as read back from the store last
    engine::Ref<engine::SceneObject> codeImage; // the revealing panel
    engine::Ref<engine::Text> codeText;

    static void describe(engine::TypeBuilder<CodeGeneratorHandler>& t);
    // "Code" followed by the type's name: "CodeSafe_Lock".
    static engine::PrefKey<std::string_view, std::string> codeKey(Code_Type type);

    // On creation.
    void awake() override;
    // Once before the first frame: a fresh code for this scene.
    void start() override;

    void generateCode();
    // The stored code, also kept in `code`.
    std::string getCode();
    void showPin(bool boolean);
};

} // namespace game
