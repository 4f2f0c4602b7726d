#pragma once

// A world of the game's types reading one scene written to a temporary asset folder, loaded and
// warmed up, for benchmarks of scenes built from text.

#include "app/Game.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace bench {

struct TempSceneWorld {
    // `files` maps paths under the asset folder to their text; the scene is scenes/Bench.yaml.
    TempSceneWorld(const std::string& folderName, const std::string& sceneYaml,
                   const std::map<std::string, std::string>& files = {}, int warmFrames = 60) {
        engine::Console::setStderrEnabled(false);
        app::registerAllTypes();
        engine::Prefs::detach();
        engine::Prefs::deleteAll();
        folder = std::filesystem::temp_directory_path() / folderName;
        std::filesystem::create_directories(folder / "scenes");
        std::ofstream(folder / "scenes" / "Bench.yaml") << sceneYaml;
        for (const auto& [path, text] : files) {
            std::filesystem::create_directories((folder / path).parent_path());
            std::ofstream(folder / path) << text;
        }
        assets = std::make_unique<engine::AssetDatabase>(folder);
        engine::AssetDatabase::setCurrent(assets.get());
        world = std::make_unique<engine::World>();
        world->addSceneProvider(std::make_shared<engine::SceneFileProvider>(*assets));
        world->loadScene("Bench");
        for (int i = 0; i < warmFrames; ++i) world->step(1.0f / 60.0f);
    }
    ~TempSceneWorld() {
        world.reset();
        engine::AssetDatabase::setCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }
    bool loaded() const { return world->activeSceneName() == "Bench"; }

    std::filesystem::path folder;
    std::unique_ptr<engine::AssetDatabase> assets;
    std::unique_ptr<engine::World> world;
};

} // namespace bench
