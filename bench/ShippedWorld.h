#pragma once

// A world of the game's types reading the shipped assets, with an in-memory preference store and
// the first-person services the app's start makes: what the benches of the shipped scenes stand on.

#include "app/Game.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/shooter/Bootstraper.h"

#include <filesystem>
#include <memory>

namespace bench {

struct ShippedWorld {
    ShippedWorld() {
        engine::Console::setStderrEnabled(false);
        app::registerAllTypes();
        engine::Prefs::detach();
        engine::Prefs::deleteAll();
        assets = std::make_unique<engine::AssetDatabase>(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets");
        engine::AssetDatabase::setCurrent(assets.get());
        world = std::make_unique<engine::World>();
        game::Bootstraper::Initialize();
        world->addSceneProvider(std::make_shared<engine::SceneFileProvider>(*assets));
    }
    ~ShippedWorld() {
        world.reset();
        engine::AssetDatabase::setCurrent(nullptr);
    }
    ShippedWorld(const ShippedWorld&) = delete;
    ShippedWorld& operator=(const ShippedWorld&) = delete;

    // Loads the gameplay scene and runs `frames` frames into it.
    void loadGamePlay(int frames) {
        world->loadScene("GamePlay");
        for (int i = 0; i < frames; ++i) world->step(1.0f / 60.0f);
    }

    std::unique_ptr<engine::AssetDatabase> assets;
    std::unique_ptr<engine::World> world;
};

} // namespace bench
