#pragma once

#include "engine/data/Value.h"

#include <string>
#include <string_view>

namespace engine {

class Object;
class SceneObject;
struct FieldInfo;
struct TypeInfo;

// Reading described state by name, shared by --dump and the scenario runner's expectations.

// "Type.member" or "Type#N.member" (the N-th component of that type on one object, from 1).
struct MemberName {
    std::string type;
    int index = 1;
    std::string member;
};
// False with a message when the text is not of that form.
bool parseMemberName(std::string_view text, MemberName& out, std::string& message);

// The described part of `object` that `type` names: the object itself for SceneObject, else its `index`-th
// component of that type (from 1), as the type's own pointer; nullptr when there is none. `owner` receives
// the Object it belongs to.
void* describedPart(SceneObject& object, const TypeInfo& type, int index, Object** owner = nullptr);

// A copy of a field's current value.
Value readField(const FieldInfo& field, const void* self);
// A field's current value as the YAML-like text of dumps and messages.
std::string fieldText(const FieldInfo& field, const void* self);

} // namespace engine
