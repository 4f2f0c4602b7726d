#pragma once

#include "game/app/AppTestFixture.h"

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// Opens one of the small mission scenes of tests/game/mission/scenes in a world of the game's
// types, with a gunfire clip, an empty result scene, and the checks the scripting tests share.
class ScriptingFixture : public AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        write("scenes/GameComplete.yaml", "objects:\n  - name: Result\n");
        write("audio/Gunfire.yaml", "length: 0.5\ntone: { frequency: 90, volume: 0.6 }\n");
    }
    // Opens tests/game/mission/scenes/<name>.yaml as the scene `name`; its first frame has run.
    engine::Scene& openTestScene(const std::string& name) {
        std::ifstream in(std::string(RIDGELINE_SOURCE_DIR) + "/tests/game/mission/scenes/" + name + ".yaml");
        std::stringstream text;
        text << in.rdbuf();
        return openScene(name, text.str());
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no component of the asked type at " + path);
        return *c;
    }
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    // Advances `s` seconds of real time in frames of `dt`.
    void run(double s, float dt = 1.0f / 60.0f) { frames(static_cast<int>(s / dt + 0.5), dt); }
    // Advances exactly `n` physics steps, in frames of half a step (never two steps in one frame).
    void physicsSteps(int n) {
        const engine::TimeState& t = engine::Time::state();
        for (int done = 0; done < n;) {
            const double before = t.fixedTime;
            world->step(t.fixedDeltaTime * 0.5f);
            if (t.fixedTime > before) ++done;
        }
    }
    int logCount(const std::string& text) const { return capture->count(text); }
};

} // namespace testing_support
