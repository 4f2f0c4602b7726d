#pragma once

#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace game {

// The player's "mapGuideLine" setting as the map navigation reads it: "ShowHelp" holds 1 while the
// guide line may be shown and 0 when not. Written as the level's scene opens (the navigation stores
// 0 when a level runs out of destinations, so the next level starts from the setting again), and
// when the setting changes during a level, switching the line off at once.
class MapGuideSetting : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<MapGuideSetting>& t);

    // On creation, before any level asks for the navigation.
    void awake() override;
    // Every frame: a change made on the settings screen applies.
    void update() override;

private:
    void apply(bool hideNow);
    std::uint64_t applied_ = 0;
};

} // namespace game
