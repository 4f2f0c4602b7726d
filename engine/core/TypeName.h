#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The unqualified class name of a type ("Timer" for game::mission::Timer), for messages.
std::string unqualifiedTypeName(const std::type_info& type);

template <class T>
const std::string& typeNameOf() {
    static const std::string name = unqualifiedTypeName(typeid(T));
    return name;
}

} // namespace engine
