#pragma once

// The busiest level of the shipped gameplay scene (its subtree and its rig counted from the scene
// itself, so the benches follow the content as levels grow), for the headless and the window
// frame benches.

#include "app/Game.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/mission/GameManager.h"

#include <filesystem>
#include <memory>

namespace bench {

// Components in an object's subtree, inactive ones included: how much a level brings.
inline int componentsBelow(const engine::SceneObject& o) {
    int n = static_cast<int>(o.components().size());
    for (const auto& child : o.children()) n += componentsBelow(*child);
    return n;
}

struct Busiest {
    int level = -1;
    int components = 0;
};

// Of the game manager's levels, the one with the most components.
inline Busiest busiestOf(const game::GameManager& gm) {
    Busiest best;
    const auto below = [](const engine::Ref<engine::SceneObject>& o) { return o ? componentsBelow(*o) : 0; };
    for (std::size_t i = 0; i < gm.levelInfo.size(); ++i) {
        const game::LevelInfo& level = gm.levelInfo[i];
        // The level's own subtree and the rig it is played with (the jeep brings its camera and controls).
        int n = below(level.parentLevelObject);
        if (level.Players == game::Players::FirstPersonPlayer) n += below(gm.firstPersonPlayer);
        if (level.Players == game::Players::Hummer) n += below(gm.Hummer) + below(gm.VEHCamera) + below(gm.VehCanvas);
        if (n > best.components) best = {static_cast<int>(i), n};
    }
    return best;
}

// The level of the shipped scene with the most in it (rigs, bodies, its interface), read from the
// scene itself so the bench follows the content as levels grow.
inline Busiest busiestLevel() {
    engine::Console::setStderrEnabled(false);
    app::registerAllTypes();
    engine::Prefs::detach();
    engine::Prefs::deleteAll();
    engine::AssetDatabase assets(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets");
    engine::AssetDatabase* previous = engine::AssetDatabase::current();
    engine::AssetDatabase::setCurrent(&assets);
    Busiest best;
    {
        engine::World world;
        world.addSceneProvider(std::make_shared<engine::SceneFileProvider>(assets));
        world.loadScene("GamePlay");
        world.step(1.0f / 60.0f);
        if (game::GameManager::Instance) best = busiestOf(*game::GameManager::Instance);
    }
    engine::AssetDatabase::setCurrent(previous);
    return best;
}

} // namespace bench
