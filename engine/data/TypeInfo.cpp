/*
 * Finds fields and methods in a description by scanning its vectors, and hands out pointers into
 * them that hold only while the vectors stay unchanged.
 */
#include "engine/data/TypeInfo.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::methodsNamed(std::string_view methodName) const {
    std::vector<const MethodInfo*> out;
    for (const auto& m : methods)
        if (m.name == methodName) out.push_back(&m);
    return out;
}

// Argument types match by address, with nullptr selecting the overload without an argument. The
// first match in order of description wins.
const MethodInfo* TypeInfo::method(std::string_view methodName, const FieldType* argument) const {
    for (const auto& m : methods)
        if (m.name == methodName && m.argument == argument) return &m;
    return nullptr;
}

} // namespace engine
