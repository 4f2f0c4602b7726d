#pragma once

#include "engine/data/Reflection.h"
#include "engine/data/AuthoredEvent.h"

#include <string>

namespace game {

// A level's objective: the text of the objective screen and what confirming it starts.
struct ObjectiveInfo {
    std::string objectiveText;
    engine::AuthoredEvent objectiveOkEvent;

    static void describe(engine::TypeBuilder<ObjectiveInfo>& t) {
        t.field("objectiveText", &ObjectiveInfo::objectiveText).field("objectiveOkEvent", &ObjectiveInfo::objectiveOkEvent);
    }
};

} // namespace game
