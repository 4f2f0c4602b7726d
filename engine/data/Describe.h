#pragma once

// What the header of a described type needs: the type builder declared (its definition, the field types
// and the YAML reading are in engine/data/Reflection.h, included by the .cpp file that writes describe()),
// references, data assets, layer masks, described enums and the behaviour base class.
#include "engine/core/Ref.h"
#include "engine/data/DataAsset.h"
#include "engine/data/EnumMember.h"
#include "engine/data/LayerMask.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

} // namespace engine
