/*
 * Runs each level of the gameplay scene for a few frames, then asks a navigation mesh built around
 * the level's start whether its targets can be reached. The entry point sets up the shared state
 * (current database, muted console, detached preferences), counts the levels in a first world and
 * gives each level a new world. The level number travels to the scene through the preferences, not
 * as an argument. Problems are gathered as plain strings and become load errors against the scene
 * file at the end.
 */
#include "app/LevelReachability.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/app/PrefsConstants.h"
#include "game/mission/CheckPointCollectorManager.h"
#include "game/mission/EnemyManager.h"
#include "game/mission/GameManager.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace app {

namespace {

// The two constants must name the same scene: this is the name the world loads, the next is its
// path below the asset folder, used for the existence test and in the reports.
constexpr const char* kScene = "GamePlay";
constexpr const char* kSceneFile = "scenes/GamePlay.yaml";
constexpr float kFrame = 1.0f / 60.0f;
// The area around a start that a level plays in (its ground reaches 100 m out).
constexpr float kReach = 130.0f;

// Writes (1, 2.5, -3) as "(1.0, 2.5, -3.0)". Extremely large values are cut to the buffer, and the
// text still ends properly.
std::string at(engine::Vector3 p) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return b;
}

engine::nav::Vec3 toNav(engine::Vector3 v) { return {v.x, v.y, v.z}; }

// Climbs from the object itself through its parents, so root counts as under itself. A null root
// gives false, and then nothing is left out as part of the rig.
bool under(const engine::SceneObject& o, const engine::SceneObject* root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (root && &t->sceneObject() == root) return true;
    return false;
}

// One level, started and confirmed in `world`: its problems.
void checkLevel(engine::World& world, int level, std::vector<std::string>& problems) {
    const std::string name = "level " + std::to_string(level);
    // Level and mode have to be set before the scene is loaded. They are set again for each level,
    // because preferences outlive the world.
    engine::Prefs::set(game::PrefsConstants::SELECTED_LEVEL, level);
    engine::Prefs::set(game::PrefsConstants::FREE_MODE, 0);
    world.loadScene(kScene);
    // loadScene only asks for the scene; it loads in the next frame, so the manager can be looked
    // for only after a step.
    world.step(kFrame);
    if (!game::GameManager::Instance || world.activeSceneName() != kScene) {
        problems.push_back(name + ": the gameplay scene did not start");
        return;
    }
    game::GameManager& gm = *game::GameManager::Instance;
    // Keeps the index below within the list; a level past its end is passed over without a
    // problem.
    if (level >= static_cast<int>(gm.levelInfo.size())) return;
    const game::LevelInfo& info = gm.levelInfo[static_cast<std::size_t>(level)];
    gm.objectiveOkClickListener();
    // Gives the confirmation three frames (0.05 s of game time) to take effect before positions
    // and active states are read.
    for (int i = 0; i < 3; ++i) world.step(kFrame);
    if (!info.playerPosition) {
        problems.push_back(name + ": it has no start pose");
        return;
    }
    const engine::Vector3 start = info.playerPosition->position();
    const bool jeep = info.Players == game::Players::Hummer;

    // The surface: everything navigation-static around the start, walked as the rig walks.
    engine::SceneObject& probe = world.createObject("Reachability");
    probe.transform().setPosition(start);
    auto& surface = probe.addComponent<engine::NavMeshSurface>();
    surface.collectObjects = engine::CollectObjects::Volume;
    // 260 by 120 by 260: twice kReach along x and z, to take in ground up to kReach away on either
    // side of the start.
    surface.size = engine::Vector3(kReach * 2, 120, kReach * 2);
    // A radius of 1.0 needs a gap about 2 m wide, against 0.8 m on foot. The jeep is also held to
    // gentler slopes, so a level open to a walker can still fail as a jeep level.
    surface.agentRadius = jeep ? 1.0f : 0.4f;
    surface.agentHeight = jeep ? 2.0f : 1.8f;
    surface.agentClimb = 0.4f;
    surface.agentSlope = jeep ? 30.0f : 45.0f;
    surface.voxelSize = 0.5f;
    surface.minRegionArea = 20.0f;
    surface.buildNavMesh();
    const engine::nav::NavMeshData* mesh = surface.isBuilt() ? surface.mesh() : nullptr;
    if (!mesh) {
        problems.push_back(name + ": no navigation surface could be built around its start " + at(start));
        return;
    }
    // The start is moved to a mesh point found within 1.6 of it. That point, not the raw start, is
    // where every path below begins.
    engine::nav::NavHit from;
    if (!mesh->samplePosition(toNav(start), from, 1.6f)) {
        problems.push_back(name + ": its start " + at(start) + " is not on the navigation surface");
        return;
    }
    // The targets: the triggers the level has switched on around its start, but the rig's own.
    const engine::SceneObject* rigs = nullptr;
    // The rig's root is taken to be the parent of the first-person player. Without a parent, rigs
    // stays null and no trigger is left out on its account.
    if (gm.firstPersonPlayer && gm.firstPersonPlayer->transform().parent())
        rigs = &gm.firstPersonPlayer->transform().parent()->sceneObject();
    // The targets: the triggers the level has switched on around its start (but the rig's own),
    // every checkpoint of its chains (they show one at a time), and the armed enemies it sets on
    // the player, to be come at within firing range.
    struct Target {
        const engine::SceneObject* object;
        // How far from the object a mesh point may lie. An enemy with its nearest mesh point 10
        // away passes at 12.0; a trigger at that distance fails at 4.0.
        float within;
    };
    std::vector<Target> found;
    for (engine::Collider* c : world.findObjectsOfType<engine::Collider>())
        if (c->isTrigger() && c->isActiveAndEnabled() && !under(c->sceneObject(), rigs) &&
            !dynamic_cast<engine::CharacterController*>(c))
            found.push_back({&c->sceneObject(), 4.0f});
    // Only checkpoints that are inactive in the hierarchy are added; the active ones are left to
    // the trigger loop above, so that they are not listed twice.
    for (game::CheckPointCollectorManager* chain : world.findObjectsOfType<game::CheckPointCollectorManager>())
        for (const engine::Ref<engine::SceneObject>& checkpoint : chain->checkpoints)
            if (checkpoint && !checkpoint->activeInHierarchy()) found.push_back({checkpoint.get(), 4.0f});
    for (game::EnemyManager* e : world.findObjectsOfType<game::EnemyManager>()) found.push_back({&e->sceneObject(), 12.0f});
    int targets = 0;
    engine::nav::NavPath path;
    for (const Target& t : found) {
        const engine::Vector3 p = t.object->transform().position();
        // The distance ignores height and cuts a circle out of the square volume: a target 100 off
        // in x and 90 in z is about 134.5 away and is skipped. Skipped targets do not count
        // towards the total tested below.
        if (std::hypot(p.x - start.x, p.z - start.z) > kReach) continue;
        ++targets;
        const std::string target = name + ": target '" + t.object->path() + "' " + at(p);
        engine::nav::NavHit to;
        // Without a point on the mesh there is no end for a path, so the path test is left out and
        // the target yields one problem, not two.
        if (!mesh->samplePosition(toNav(p), to, t.within)) {
            problems.push_back(target + " is not on the navigation surface");
            continue;
        }
        // A path that merely gets closer to the target is not enough: the status must be Complete
        // as well.
        if (!mesh->calculatePath(from.position, to.position, engine::nav::kAllAreas, path) ||
            path.status != engine::nav::NavPathStatus::Complete) {
            problems.push_back(target + " cannot be reached from the start " + at(start) +
                               (jeep ? " in the jeep" : " on foot"));
        }
    }
    // With no targets the loop would find nothing wrong and the level would pass unproven, so this
    // is a problem in itself.
    if (targets == 0) problems.push_back(name + ": no objective target (a trigger or an enemy it switches on) near its start");
}

} // namespace

std::vector<engine::LoadError> checkLevelReachability(const std::filesystem::path& assetsFolder) {
    std::vector<std::string> problems;
    // Returns before any shared state is touched, so there is nothing to put back.
    if (!std::filesystem::exists(assetsFolder / kSceneFile)) return {}; // an asset folder without the game's levels
    engine::AssetDatabase db(assetsFolder);
    engine::AssetDatabase* previous = engine::AssetDatabase::current();
    engine::AssetDatabase::setCurrent(&db);
    // The levels' own scripting speaks while they run; only what this check finds is reported.
    engine::Console::setStderrEnabled(false);
    // In memory only: nothing of the player's is read or written.
    engine::Prefs::detach();
    {
        int levels = 0;
        {
            // This world serves only to count the levels. Its block ends before the first level
            // starts, so two worlds never exist side by side here.
            engine::World world;
            world.addSceneProvider(std::make_shared<engine::SceneFileProvider>(db));
            world.loadScene(kScene);
            world.step(kFrame);
            if (game::GameManager::Instance) levels = static_cast<int>(game::GameManager::Instance->levelInfo.size());
            else problems.push_back("the gameplay scene has no game manager");
        }
        for (int level = 0; level < levels; ++level) {
            // A new world for each level keeps what one level switched on or moved out of the
            // next.
            engine::World world;
            world.addSceneProvider(std::make_shared<engine::SceneFileProvider>(db));
            checkLevel(world, level, problems);
        }
    }
    // Drops what was stored during the runs, including the selected level. It comes after the last
    // world is gone, so that anything written while a world shuts down goes too.
    engine::Prefs::deleteAll();
    engine::Console::setStderrEnabled(true);
    engine::AssetDatabase::setCurrent(previous);
    std::vector<engine::LoadError> errors;
    // Line and column are 0 because the problem belongs to the level as a whole, not to a place in
    // the YAML text.
    for (std::string& p : problems) errors.push_back({kSceneFile, 0, 0, std::move(p)});
    return errors;
}

} // namespace app
