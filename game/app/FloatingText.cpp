/*
 * Passes a string to the floating-text component through reflection, or writes it into the
 * object's own text when that component or its method can't be found. With neither present the
 * call does nothing.
 */
#include "game/app/FloatingText.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/app/ComponentLookup.h"

namespace game {

void FloatingText::show(engine::SceneObject& target, const std::string& animatedString) {
    if (engine::Component* effect = ComponentLookup::find(target, componentTypeName)) {
        const engine::TypeInfo* info = engine::TypeRegistry::instance().findFor(*effect);
        // The parameter type is part of the lookup, since call receives the string as an untyped
        // pointer.
        const engine::MethodInfo* m =
            info ? info->method(operationName, &engine::fieldTypeOf<std::string>()) : nullptr;
        if (m && m->call) {
            m->call(info->fromObject(effect), &animatedString);
            return;
        }
    }
    if (auto* text = target.getComponent<engine::Text>()) {
        text->setText(animatedString);
        target.setActive(true);
    }
}

} // namespace game
