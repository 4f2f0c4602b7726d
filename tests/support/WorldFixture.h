#pragma once

#include "engine/log/Console.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A fresh world per test, with the console captured instead of printed.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Console::setStderrEnabled(false);
        capture = std::make_shared<engine::CaptureSink>();
        engine::Console::addSink(capture);
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world.reset();
        engine::Console::removeSink(capture);
        engine::Console::setStderrEnabled(true);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world->step(dt);
    }
    // Registers a scene built by `build` and loads it (it becomes live in the next frame).
    void loadBuiltScene(const std::string& name, std::function<void(engine::Scene&)> build) {
        world->registerScene(name, std::move(build));
        world->loadScene(name);
        world->step(1.0f / 60.0f);
    }
    bool logged(const std::string& text) const { return capture->contains(text); }

    std::shared_ptr<engine::CaptureSink> capture;
    std::unique_ptr<engine::World> world;
};

// Records calls in order, shared by the components of one test.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string s) { calls.push_back(std::move(s)); }
};

} // namespace testing_support
