/*
 * Maps each parameter type to its lowercase word, the same spelling enumMembers lists, with
 * "parameter" for values outside the enum.
 */
#include "engine/anim/AnimatorParameterType.h"

namespace engine {

const char* animatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "parameter";
}

} // namespace engine
