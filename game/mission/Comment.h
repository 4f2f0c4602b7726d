#pragma once

#include "engine/data/Reflection.h"

#include <string>

namespace game {

// A designer's note on a scene object; no behaviour.
class Comment : public engine::Component {
public:
    std::string text;

    static void describe(engine::TypeBuilder<Comment>& t) { t.field("text", &Comment::text); }
};

} // namespace game
