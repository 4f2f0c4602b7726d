#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"

#include <string_view>
#include <vector>

namespace game {

// Switches every object of an authored list, in order. The objects are required: a missing one
// is reported (MissingReference) by the engine, and the rest of the callback does not run.
inline void setEveryActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) object->setActive(active);
}

// How many entries of `tags` equal `tag`, compared exactly: a tag listed twice acts twice.
inline int tagMatches(const std::vector<std::string>& tags, std::string_view tag) {
    int matches = 0;
    for (const std::string& t : tags) matches += t == tag ? 1 : 0;
    return matches;
}

} // namespace game
