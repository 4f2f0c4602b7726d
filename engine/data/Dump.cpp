/*
 * Renders described state as text by walking the field list that the TypeRegistry holds for a
 * component. dumpScene starts at the roots, and dumpObject prints an object, its components and
 * then its children by recursion. readFieldText takes the same route for a single field.
 */
#include "engine/data/Dump.h"

#include "engine/data/FieldAccess.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

std::string dumpComponent(const Component& component) {
    const TypeInfo* info = TypeRegistry::instance().findFor(component);
    if (!info) return component.typeName() + " (not described)";
    // fromObject takes a mutable pointer, so constness is cast away here although the fields are
    // just read.
    const void* self = info->fromObject(const_cast<Component*>(&component));
    std::string out = info->name + " {";
    bool first = true;
    for (const FieldInfo& f : info->fields) {
        out += first ? " " : ", ";
        first = false;
        out += f.name + ": " + fieldText(f, self);
    }
    return out + " }";
}

// Each level adds two spaces; dumpScene passes 1, so roots sit under the scene line.
std::string dumpObject(const SceneObject& object, int indent) {
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    std::string out = pad + object.path() + (object.activeSelf() ? "" : " (inactive)") + "\n";
    for (const auto& c : object.components()) out += pad + "  - " + dumpComponent(*c) + "\n";
    for (const auto& child : object.children()) out += dumpObject(*child, indent + 1);
    return out;
}

std::string dumpScene(const Scene& scene) {
    std::string out = "scene " + scene.name() + "\n";
    for (const auto& root : scene.roots()) out += dumpObject(*root, 1);
    return out;
}

// `found` tells a field that is really empty from a missing field or an undescribed component.
std::string readFieldText(const Component& component, const std::string& field, bool& found) {
    found = false;
    const TypeInfo* info = TypeRegistry::instance().findFor(component);
    if (!info) return {};
    const FieldInfo* f = info->field(field);
    if (!f) return {};
    found = true;
    return fieldText(*f, info->fromObject(const_cast<Component*>(&component)));
}

} // namespace engine
