/*
 * Gives app tests a game world whose assets come from a temporary folder. The constructor makes
 * the subfolders and sets root ahead of SetUp; write adds files, openScene turns YAML into the
 * active scene, and at finds objects in it.
 */
#pragma once

#include "support/GameFixture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testing_support {

// The game's world (GameFixture) on an asset folder of the test's own (scenes/, resources/,
// templates/, data/), removed afterwards.
class AppTestFixture : public GameFixture {
protected:
    AppTestFixture() {
        for (const char* folder : {"scenes", "resources", "templates", "data"})
            std::filesystem::create_directories(dir / folder);
        root = dir.path();
    }
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
        // Without this a file written twice could still be served from its earlier content.
        assets->clearCache();
    }
    // Writes scenes/<name>.yaml and loads it (live after one frame).
    engine::Scene& openScene(const std::string& name, const std::string& yaml) {
        write("scenes/" + name + ".yaml", yaml);
        world->loadScene(name);
        frames(1);
        // The function must return a reference, so after recording the failure it throws to end
        // the test.
        if (world->activeSceneName() != name) {
            ADD_FAILURE() << "scene " << name << " did not load";
            throw std::runtime_error("scene did not load");
        }
        return *world->activeScene();
    }
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* o = world->find(path);
        // Falls back to searching the loaded scenes one by one.
        if (!o)
            for (const auto& s : world->loadedScenes())
                if ((o = s->find(path))) break;
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }

    TempDirectory dir;
};

} // namespace testing_support
