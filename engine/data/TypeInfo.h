#pragma once

#include "engine/data/FieldType.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class LoadContext;
class SceneObject;

// A described field: a member of the object (address) or a property (getter and setter).
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(void*)> address;                 // member fields
    std::function<void(const void* object, void* out)> get; // properties
    std::function<void(void* object, const void* in)> set;  // properties
    bool serialized = true; // false for run-time state that is described for dumps only
};

// A described public operation with no argument or one.
struct MethodInfo {
    std::string name;
    const FieldType* argument = nullptr; // nullptr: no argument
    std::function<void(void* object, const void* argument)> call;
    // Set for operations that are deferred routines: makes the routine without starting it.
    std::function<Routine(void* object)> routine;
    // Operations whose result is a described field type: runs it and writes the result to `out` (a value
    // made from `result`); the scenario runner's `expect call` compares it.
    const FieldType* result = nullptr;
    std::function<void(void* object, const void* argument, void* out)> callForResult;
    // A class-wide operation: `object` is ignored and may be null.
    bool classWide = false;
};

// The description of a component, record or data asset type.
struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    bool isComponent = false;
    bool isAsset = false;
    // Components: makes one and attaches it to `owner` (for Transform kinds, replaces the transform).
    std::function<Component&(SceneObject& owner)> attach;
    // Records and assets: a fresh default instance.
    std::function<std::shared_ptr<void>()> make;
    // Data assets: a fresh default instance as an Object.
    std::function<std::shared_ptr<Object>()> makeAsset;
    // Components: checks made once the whole tree of a scene or template exists (what an animator's
    // curves are bound to); problems go to the context.
    std::function<void(Component&, LoadContext&)> checkLoaded;
    // Converts a pointer to the most derived object (Object*) into this type's own pointer.
    std::function<void*(Object*)> fromObject;

    const FieldInfo* field(std::string_view fieldName) const;
    std::vector<const MethodInfo*> methodsNamed(std::string_view methodName) const;
    const MethodInfo* method(std::string_view methodName, const FieldType* argument) const;
};

} // namespace engine
