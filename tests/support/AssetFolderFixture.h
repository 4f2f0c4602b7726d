#pragma once

#include "support/TempDirectory.h"
#include "support/WorldFixture.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// Reads the scene file at `path` with `db` (every load error fails the test) and runs the frame
// of `dt` that makes it live in `world`.
inline engine::Scene& runSceneFile(engine::World& world, engine::AssetDatabase& db, const std::filesystem::path& path,
                                   float dt = 1.0f / 60.0f) {
    std::vector<engine::LoadError> errors;
    auto scene = engine::SceneLoader(db).loadFile(path, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.text();
    if (!scene) throw std::runtime_error("the test scene does not load");
    world.loadScene(std::move(scene));
    world.step(dt);
    return *world.activeScene();
}

// A fresh world plus an asset folder of the test's own: the given subfolders are made, an asset
// database reads from the folder and is the current one while the test runs; all of it is removed
// afterwards. Fixtures register their types in their own SetUp, after this one's. `Base` is the
// world fixture below it (WorldFixture or one derived from it).
template <class Base>
class AssetFolderOver : public Base {
protected:
    explicit AssetFolderOver(std::initializer_list<const char*> folders = {"scenes"}) {
        for (const char* folder : folders) std::filesystem::create_directories(dir / folder);
        root = dir.path();
    }
    void SetUp() override {
        Base::SetUp();
        db = std::make_unique<engine::AssetDatabase>(root);
        engine::AssetDatabase::setCurrent(db.get());
    }
    void TearDown() override {
        engine::AssetDatabase::setCurrent(nullptr);
        db.reset();
        Base::TearDown();
    }

    // Writes a file below the folder, byte for byte (so binary files such as WAV pass unchanged).
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // Writes `yaml` as scenes/Test.yaml and reads it, gathering what is wrong in `errors`.
    std::unique_ptr<engine::Scene> loadScene(const std::string& yaml, std::vector<engine::LoadError>& errors) {
        write("scenes/Test.yaml", yaml);
        return engine::SceneLoader(*db).loadFile(root / "scenes/Test.yaml", errors);
    }
    // Loads the scene (every load error fails the test) and runs the frame of `dt` that makes it live.
    engine::Scene& runScene(const std::string& yaml, float dt = 1.0f / 60.0f) {
        write("scenes/Test.yaml", yaml);
        return runSceneFile(*this->world, *db, root / "scenes/Test.yaml", dt);
    }

    TempDirectory dir;
    std::filesystem::path root;
    std::unique_ptr<engine::AssetDatabase> db;
};

class AssetFolderFixture : public AssetFolderOver<WorldFixture> {
protected:
    using AssetFolderOver::AssetFolderOver;
};

} // namespace testing_support
