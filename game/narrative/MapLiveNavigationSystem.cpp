/*
 * Turns a navigation-mesh path into line renderer points that lead the player to a tagged object.
 * Each frame first settles which object is the target, then a time accumulator decides whether the
 * points are rebuilt from the player's present position. A separate routine animates the line's
 * texture at its own rate. The renderer and player references are set in start(), so a rebuild
 * needs start() to have run; the tag look-up needs neither.
 */
#include "game/narrative/MapLiveNavigationSystem.h"

#include "engine/log/Console.h"
#include "engine/nav/NavMesh.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/PrefsConstants.h"
#include "game/mission/GameManager.h"

namespace game {

void MapLiveNavigationSystem::describe(engine::TypeBuilder<MapLiveNavigationSystem>& t) {
    t.field("destinationPointTag", &MapLiveNavigationSystem::destinationPointTag)
        .field("YPos", &MapLiveNavigationSystem::YPos)
        .field("columns", &MapLiveNavigationSystem::columns)
        .field("rows", &MapLiveNavigationSystem::rows)
        .field("framesPerSecond", &MapLiveNavigationSystem::framesPerSecond)
        .state("target", &MapLiveNavigationSystem::target)
        .state("elapsed", &MapLiveNavigationSystem::elapsed)
        .state("index", &MapLiveNavigationSystem::index)
        .state("corners", &MapLiveNavigationSystem::corners)
        .state("lr", &MapLiveNavigationSystem::lr)
        .state("player", &MapLiveNavigationSystem::player)
        .readOnly("firstCorner", &MapLiveNavigationSystem::firstCorner)
        .method("setTarget", &MapLiveNavigationSystem::setTarget)
        .method("findTargetByTag", &MapLiveNavigationSystem::findTargetByTag)
        .method("updateLine", &MapLiveNavigationSystem::updateLine);
}

// Integer division and remainder split the cell number, counting along a row first: with 8 columns
// and 4 rows, cell 10 is column 2 of row 1, giving (0.25, 0.25). Both counts must be non-zero,
// which flipBook() checks before calling.
engine::Vector2 MapLiveNavigationSystem::cellOffset(int cell, int columns, int rows) {
    return {static_cast<float>(cell % columns) / static_cast<float>(columns),
            static_cast<float>(cell / columns) / static_cast<float>(rows)};
}

void MapLiveNavigationSystem::start() {
    path = engine::NavMeshPath();
    elapsed = updateSeconds; // the first frame computes a line
    lr = getComponent<engine::LineRenderer>();
    startRoutine("flipBook", flipBook());
    player = GameManager::Instance->CurrentPlayer->transform();
}

void MapLiveNavigationSystem::onEnable() { findTargetByTag(); }

void MapLiveNavigationSystem::setTarget(engine::Ref<engine::Transform> targetTransform) { target = targetTransform; }

// When nothing carries the tag, `target` keeps its former value, so update() tests for that case
// itself before calling this.
void MapLiveNavigationSystem::findTargetByTag() {
    if (engine::SceneObject* found = engine::World::current().findWithTag(destinationPointTag)) {
        target = found->transform();
        engine::Console::log("target Found");
    }
}

void MapLiveNavigationSystem::update() {
    // A destination switched off was reached: on to the next, or done.
    if (target && !target->sceneObject().activeInHierarchy()) {
        if (!engine::World::current().findWithTag(destinationPointTag)) {
            engine::Prefs::set(PrefsConstants::SHOW_HELP, 0);
            engine::Console::log("No Target Found");
            GameManager::Instance->setActiveMapNavigation(false);
            return;
        }
        findTargetByTag();
    }
    // Shown before the level's destinations are switched on: nothing to guide to yet.
    if (!target) {
        findTargetByTag();
        // Leaving before the clock advances keeps `elapsed` at its starting value, so the line is
        // computed as soon as a target turns up.
        if (!target) return;
    }

    elapsed += engine::Time::deltaTime();
    if (elapsed > updateSeconds) {
        // Subtracting instead of zeroing carries the excess over: 1.02 leaves 0.02, which keeps
        // the average at one rebuild per second.
        elapsed -= updateSeconds;
        updateLine();
    }
    lr->setPositionCount(static_cast<int>(corners.size()));
}

void MapLiveNavigationSystem::updateLine() {
    const engine::Vector3 from = player->position();
    engine::NavMesh::calculatePath(from, target->position(), engine::NavMesh::AllAreas, path);
    corners.assign(path.corners().begin(), path.corners().end());
    // The line floats just above the player's height; its destination end stays where the path
    // ends, and its start sits half a unit behind along the world's z axis.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) corners[i].y = from.y + heightAbovePlayer;
    // A path of one point has no separate start and end, so neither the lift nor this shift
    // touches it. With more, a start at z 10 moves to 9.5.
    if (corners.size() > 1) corners.front().z += firstCornerShiftZ;
    lr->setPositions(corners);
}

engine::Routine MapLiveNavigationSystem::flipBook() {
    for (;;) {
        const int cells = columns * rows;
        // With 32 cells, index 31 wraps to 0. An empty grid gives 0 and avoids a remainder by
        // zero.
        index = cells > 0 ? (index + 1) % cells : 0;
        if (auto material = lr->sharedMaterial(); material && columns > 0 && rows > 0)
            material->setMainTextureOffset(cellOffset(index, columns, rows));
        // 5 frames per second wait 0.2 s; a rate of zero or less falls back to one step per
        // second.
        co_await engine::seconds(framesPerSecond > 0.0f ? 1.0f / framesPerSecond : 1.0f);
    }
}

} // namespace game
