/*
 * Finds and reads described state from text names. parseMemberName splits the name, describedPart
 * finds the matching object or component, and readField or fieldText takes the value from the
 * pointer it returns.
 */
#include "engine/data/FieldAccess.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

#include <charconv>

namespace engine {

// For "Timer#2.left" the last dot gives the type part "Timer#2" and the member "left", and the '#'
// then splits off index 2.
bool parseMemberName(std::string_view text, MemberName& out, std::string& message) {
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
        message = "expected Type.name or Type#N.name, found \"" + std::string(text) + "\"";
        return false;
    }
    std::string_view type = text.substr(0, dot);
    out.index = 1;
    if (const std::size_t hash = type.find('#'); hash != std::string_view::npos) {
        const std::string_view digits = type.substr(hash + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out.index);
        // The end check rejects trailing characters such as "2x", and a '#' at the start is
        // refused because no type name would remain.
        if (ec != std::errc() || end != digits.data() + digits.size() || out.index < 1 || hash == 0) {
            message = "expected a component number from 1 after '#' in \"" + std::string(text) + "\"";
            return false;
        }
        type = type.substr(0, hash);
    }
    out.type = std::string(type);
    out.member = std::string(text.substr(dot + 1));
    return true;
}

void* describedPart(SceneObject& object, const TypeInfo& type, int index, Object** owner) {
    if (type.type == std::type_index(typeid(SceneObject))) {
        if (index != 1) return nullptr;
        if (owner) *owner = &object;
        return type.fromObject(&object);
    }
    if (!type.fromObject) return nullptr;
    int seen = 0;
    // Only matching components are counted: with Timer, Health, Timer, index 2 gives the third
    // component. `owner` is written just when a part is found.
    for (const auto& c : object.components())
        if (void* self = type.fromObject(c.get()); self && ++seen == index) {
            if (owner) *owner = c.get();
            return self;
        }
    return nullptr;
}

Value readField(const FieldInfo& field, const void* self) {
    Value out = Value::make(*field.type);
    if (field.address) field.type->copy(out.data(), field.address(const_cast<void*>(self)), CopyContext{});
    else if (field.get) field.get(self, out.data());
    return out;
}

// An addressable field is printed in place, a getter field through a temporary copy, and one with
// neither shows "?".
std::string fieldText(const FieldInfo& field, const void* self) {
    if (!field.address && !field.get) return "?";
    if (field.address) return field.type->text(field.address(const_cast<void*>(self)));
    return readField(field, self).text();
}

} // namespace engine
