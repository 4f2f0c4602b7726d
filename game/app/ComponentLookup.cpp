/*
 * Finds components by the registered name of their type and sets bool fields by field name, so the
 * caller needs no C++ type. Both lookups turn the name into a TypeInfo first, then try components
 * against its fromObject conversion. An unregistered name or an object without a match gives null.
 */
#include "game/app/ComponentLookup.h"

#include "engine/data/TypeRegistry.h"

namespace game {

namespace {

engine::Component* ownComponent(const engine::SceneObject& object, const engine::TypeInfo& info) {
    for (const auto& c : object.components())
        if (info.fromObject && info.fromObject(c.get())) return c.get();
    return nullptr;
}

engine::Component* searchTree(const engine::SceneObject& object, const engine::TypeInfo& info, bool includeInactive) {
    // An inactive object makes everything below it inactive in the hierarchy too, so the whole
    // branch can be dropped here.
    if (!includeInactive && !object.activeInHierarchy()) return nullptr;
    if (engine::Component* c = ownComponent(object, info)) return c;
    // Depth first: with children A (holding A1) and B, the order is root, A, A1, B.
    for (const auto& child : object.children())
        if (engine::Component* c = searchTree(*child, info, includeInactive)) return c;
    return nullptr;
}

} // namespace

engine::Component* ComponentLookup::findInChildren(const engine::SceneObject& root, std::string_view typeName,
                                                   bool includeInactive) {
    const engine::TypeInfo* info = engine::TypeRegistry::instance().find(typeName);
    return info ? searchTree(root, *info, includeInactive) : nullptr;
}

engine::Component* ComponentLookup::find(const engine::SceneObject& object, std::string_view typeName) {
    const engine::TypeInfo* info = engine::TypeRegistry::instance().find(typeName);
    return info ? ownComponent(object, *info) : nullptr;
}

bool ComponentLookup::setBool(engine::Component& component, std::string_view fieldName, bool value) {
    const engine::TypeInfo* info = engine::TypeRegistry::instance().findFor(component);
    const engine::FieldInfo* f = info ? info->field(fieldName) : nullptr;
    // Field types are compared by the address of their descriptor, so only a field described as
    // exactly bool passes.
    if (!f || f->type != &engine::fieldTypeOf<bool>()) return false;
    void* self = info->fromObject(&component);
    if (f->address) *static_cast<bool*>(f->address(self)) = value;
    else if (f->set) f->set(self, &value);
    else return false;
    return true;
}

} // namespace game
