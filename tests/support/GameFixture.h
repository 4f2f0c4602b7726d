#pragma once

#include "support/WorldFixture.h"

#include "app/Game.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"

#include <filesystem>
#include <memory>

namespace testing_support {

// A fresh world with every game type registered and an empty in-memory preference store, whose
// scenes come from the asset folder at `root` (set by the derived fixture before SetUp).
class GameFixture : public WorldFixture {
protected:
    void SetUp() override {
        app::registerAllTypes(); // before the world exists, so its resets run for it
        engine::Prefs::deleteAll();
        assets = std::make_unique<engine::AssetDatabase>(root);
        engine::AssetDatabase::setCurrent(assets.get());
        WorldFixture::SetUp();
        world->addSceneProvider(std::make_shared<engine::SceneFileProvider>(*assets));
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::AssetDatabase::setCurrent(nullptr);
        assets.reset();
        engine::Prefs::deleteAll();
    }

    std::filesystem::path root;
    std::unique_ptr<engine::AssetDatabase> assets;
};

} // namespace testing_support
