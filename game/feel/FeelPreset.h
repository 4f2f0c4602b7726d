#pragma once

#include <memory>

#include "engine/data/DataAsset.h"
#include "game/feel/Feel.h"
#include "game/shooter/MotionType.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// The feel chosen for a rig: one for the camera pivot, one for the item pivot. Data asset.
class FeelPreset : public engine::DataAsset {
public:
    std::shared_ptr<const Feel> cameraFeel;
    std::shared_ptr<const Feel> itemFeel;

    const std::shared_ptr<const Feel>& CameraFeel() const { return cameraFeel; }
    const std::shared_ptr<const Feel>& ItemFeel() const { return itemFeel; }

    // cameraFeel for Camera, itemFeel for Item. Any other value is a caller's fault and throws
    // std::invalid_argument naming the value.
    const std::shared_ptr<const Feel>& GetFeel(MotionType motionType) const;

    static void describe(engine::TypeBuilder<FeelPreset>& t);
};

} // namespace game
