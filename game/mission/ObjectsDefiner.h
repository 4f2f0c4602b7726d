#pragma once

#include "engine/data/Reflection.h"

#include <span>

namespace game {

// The role a scene object plays in a level, for designers; nothing reads it at run time.
enum class Objects_Definer : int { Door = 0, Destination = 1, Object_Type_Text = 2, Glowing_Object = 3 };

inline std::span<const engine::EnumMember<Objects_Definer>> enumMembers(Objects_Definer) {
    static constexpr engine::EnumMember<Objects_Definer> m[] = {{"Door", Objects_Definer::Door},
                                                                {"Destination", Objects_Definer::Destination},
                                                                {"Object_Type_Text", Objects_Definer::Object_Type_Text},
                                                                {"Glowing_Object", Objects_Definer::Glowing_Object}};
    return m;
}

// Labels a scene object's role (a door, a destination, ...); a marker without behaviour.
class ObjectsDefiner : public engine::Component {
public:
    Objects_Definer objects_Definer = Objects_Definer::Door;

    static void describe(engine::TypeBuilder<ObjectsDefiner>& t) { t.field("objects_Definer", &ObjectsDefiner::objects_Definer); }
};

} // namespace game
