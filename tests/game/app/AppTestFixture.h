#pragma once

#include "support/WorldFixture.h"

#include "app/Game.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace testing_support {

// A fresh world with every game type registered, an empty in-memory preference store and an asset
// folder of the test's own (scenes/, resources/, templates/, data/), removed afterwards.
class AppTestFixture : public WorldFixture {
protected:
    void SetUp() override {
        app::registerAllTypes(); // before the world exists, so its resets run for it
        engine::Prefs::deleteAll();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("ridgeline-app-") + test->test_suite_name() + "-" + test->name() + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
        for (char& c : name)
            if (c == '/') c = '_';
        root = std::filesystem::temp_directory_path() / name;
        for (const char* folder : {"scenes", "resources", "templates", "data"})
            std::filesystem::create_directories(root / folder);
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
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
        assets->clearCache();
    }
    // Writes scenes/<name>.yaml and loads it (live after one frame).
    engine::Scene& openScene(const std::string& name, const std::string& yaml) {
        write("scenes/" + name + ".yaml", yaml);
        world->loadScene(name);
        frames(1);
        if (world->activeSceneName() != name) {
            ADD_FAILURE() << "scene " << name << " did not load";
            throw std::runtime_error("scene did not load");
        }
        return *world->activeScene();
    }
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* o = world->find(path);
        if (!o)
            for (const auto& s : world->loadedScenes())
                if ((o = s->find(path))) break;
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }

    std::filesystem::path root;
    std::unique_ptr<engine::AssetDatabase> assets;
};

} // namespace testing_support
