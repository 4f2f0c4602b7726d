#pragma once

#include "engine/data/TypeBuilder.h"
#include "engine/data/TypeInfo.h"

#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// The described types by name, for scene files, authored events and the scenario runner.
// Subsystems add their types explicitly from one registration function each.
class TypeRegistry {
public:
    static TypeRegistry& instance();

    template <class T>
    const TypeInfo& add() {
        const TypeInfo& info = typeInfoOf<T>();
        addInfo(info);
        return info;
    }
    void addInfo(const TypeInfo& info);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The description of an object's own (most derived) type, if it is described.
    const TypeInfo* findFor(const Object& object) const;
    const std::vector<const TypeInfo*>& all() const { return ordered_; }

private:
    TypeRegistry();
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::vector<const TypeInfo*> ordered_;
};

} // namespace engine
