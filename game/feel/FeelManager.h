#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "game/feel/FeelPreset.h"

namespace game {

// Holds the feel preset of the first-person rig; the motions find the preset through it. No behaviour
// of its own.
class FeelManager : public engine::Behaviour {
public:
    std::shared_ptr<const FeelPreset> preset;

    const std::shared_ptr<const FeelPreset>& Preset() const { return preset; }
    void SetPreset(std::shared_ptr<const FeelPreset> value) { preset = std::move(value); }

    static void describe(engine::TypeBuilder<FeelManager>& t);
};

} // namespace game
