/*
 * Indexes described types by name and by C++ type, and keeps them in order of registration. It
 * stores pointers, so every TypeInfo added must outlive the registry. Constructing it also
 * installs the hooks through which Operations resolves names, so they are in place only once
 * instance() has been called.
 */
#include "engine/data/TypeRegistry.h"

#include "engine/log/Console.h"
#include "engine/scene/Operations.h"

#include <stdexcept>

namespace engine {

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() {
    // Scheduled calls and routines started by name resolve through the descriptions.
    Operations::findCall = [this](const Behaviour& b, std::string_view name) -> Operations::Call {
        const TypeInfo* info = findFor(b);
        const MethodInfo* m = info ? info->method(name, nullptr) : nullptr;
        if (!m) return {};
        // The result is bound to b's type: on a behaviour that is not of that type, fromObject
        // would give null.
        return [m, info](Behaviour& self) { m->call(info->fromObject(&self), nullptr); };
    };
    Operations::makeRoutine = [this](Behaviour& b, std::string_view name) -> Routine {
        const TypeInfo* info = findFor(b);
        if (!info) return {};
        for (const auto& m : info->methods)
            if (m.name == name && m.routine) return m.routine(info->fromObject(&b));
        return {};
    };
}

void TypeRegistry::addInfo(const TypeInfo& info) {
    auto it = byName_.find(info.name);
    if (it != byName_.end()) {
        // Adding the same description again does nothing. A different one under a used name throws
        // before any table is changed.
        if (it->second == &info) return;
        throw std::logic_error("two described types share the name '" + info.name + "'");
    }
    byName_[info.name] = &info;
    byType_[info.type] = &info;
    ordered_.push_back(&info);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// typeid gives the object's dynamic type and the match is exact: a type derived from a described
// one, but not registered itself, yields nullptr.
const TypeInfo* TypeRegistry::findFor(const Object& object) const { return find(std::type_index(typeid(object))); }

} // namespace engine
