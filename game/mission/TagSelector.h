#pragma once

#include "engine/data/Reflection.h"

namespace game {

// Marks a string field as holding a tag, for the authoring tools (which then offer the project's
// tags instead of free text); nothing reads it at run time.
struct TagSelector {
    bool UseDefaultTagFieldDrawer = false;

    static void describe(engine::TypeBuilder<TagSelector>& t) {
        t.field("UseDefaultTagFieldDrawer", &TagSelector::UseDefaultTagFieldDrawer);
    }
};

} // namespace game
