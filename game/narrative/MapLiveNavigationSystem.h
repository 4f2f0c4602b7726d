#pragma once

#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/render/LineRenderer.h"

#include <string>
#include <vector>

namespace game {

// The guide line from the player to the level's current destination. Once a second (scaled) it
// is recomputed as the shortest path over the navigation mesh and laid just above the player's
// height; its texture runs as a flip-book so the line seems to flow. Destinations carry an
// authored tag: when the current one is switched off the line moves on to another, and when none
// is left the navigation stores 0 under "ShowHelp" and has the game manager hide it.
class MapLiveNavigationSystem : public engine::Behaviour {
public:
    static constexpr float updateSeconds = 1.0f;
    static constexpr float heightAbovePlayer = 0.1f;
    static constexpr float firstCornerShiftZ = -0.5f;

    std::string destinationPointTag;
    float YPos = -16.3f; // authored; unused
    int columns = 8;     // of the flip-book texture
    int rows = 4;
    float framesPerSecond = 5.0f;

    engine::Ref<engine::Transform> target;
    engine::NavMeshPath path;
    float elapsed = 1.0f;
    int index = 0; // current flip-book cell
    std::vector<engine::Vector3> corners;
    engine::Ref<engine::LineRenderer> lr;
    engine::Ref<engine::Transform> player;

    static void describe(engine::TypeBuilder<MapLiveNavigationSystem>& t);
    // The texture offset of flip-book cell `cell`: column over columns, row over rows.
    static engine::Vector2 cellOffset(int cell, int columns, int rows);

    // Once before the first frame.
    void start() override;
    // Whenever enabled.
    void onEnable() override;
    // Every frame.
    void update() override;

    void setTarget(engine::Ref<engine::Transform> targetTransform);
    void findTargetByTag();
    // Recomputes the line now (the update does this once a second).
    void updateLine();
    // The line's start (the origin while it has no points): what a player sees move as they walk.
    engine::Vector3 firstCorner() const { return corners.empty() ? engine::Vector3() : corners.front(); }

private:
    engine::Routine flipBook();
};

} // namespace game
