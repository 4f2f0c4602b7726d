/*
 * Picks one of two shared feels by motion type. GetFeel returns a reference to the stored pointer,
 * which can be null, so the motions test it before use.
 */
#include "game/feel/FeelPreset.h"

#include "engine/data/Reflection.h"

#include <stdexcept>
#include <string>

namespace game {

void FeelPreset::describe(engine::TypeBuilder<FeelPreset>& t) {
    t.field("cameraFeel", &FeelPreset::cameraFeel)
        .field("itemFeel", &FeelPreset::itemFeel)
        .method("GetFeel", &FeelPreset::GetFeel);
}

const std::shared_ptr<const Feel>& FeelPreset::GetFeel(MotionType motionType) const {
    switch (motionType) {
    case MotionType::Camera: return cameraFeel;
    case MotionType::Item: return itemFeel;
    }
    // With no default label above, compilers can warn about an enumerator that has no case.
    throw std::invalid_argument("FeelPreset.GetFeel: motion type " +
                                std::to_string(static_cast<std::int32_t>(motionType)) +
                                " is neither Camera (0) nor Item (1)");
}

} // namespace game
