#include "game/feel/FeelPreset.h"

#include <stdexcept>
#include <string>

namespace game {

const std::shared_ptr<const Feel>& FeelPreset::GetFeel(MotionType motionType) const {
    switch (motionType) {
    case MotionType::Camera: return cameraFeel;
    case MotionType::Item: return itemFeel;
    }
    throw std::invalid_argument("FeelPreset.GetFeel: motion type " +
                                std::to_string(static_cast<std::int32_t>(motionType)) +
                                " is neither Camera (0) nor Item (1)");
}

} // namespace game
