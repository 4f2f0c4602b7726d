#pragma once

#include "engine/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Writes a run as a scenario (`--record FILE`): the seed, the scene started, each frame's time and every
// input fed to the input module and every interface click, in the order the frames saw them. Replaying
// it headless (`--headless --scenario FILE`) drives the same frames with the same input, so a player's
// run becomes a test. While it lives it is the input module's observer and sees the interface's clicks.
class ScenarioRecorder final : public engine::InputObserver {
public:
    ScenarioRecorder(std::filesystem::path file, std::uint32_t seed);
    ~ScenarioRecorder() override;
    ScenarioRecorder(const ScenarioRecorder&) = delete;
    ScenarioRecorder& operator=(const ScenarioRecorder&) = delete;

    // The game started at `scene` (its first frame is the next frame()).
    void started(const std::string& scene);
    // One frame of `dt` seconds is about to run with the input recorded since the last frame.
    void frame(float dt);
    // Writes the file (false with `error` set when it cannot be written); the destructor saves too.
    bool save(std::string& error);

    void key(engine::Key key, bool down) override;
    void mouseDelta(engine::Vector2 delta) override;
    void scroll(engine::Vector2 notches) override;
    void axis(std::string_view name, float value) override;
    void onScreenControl(std::string_view name, engine::InputValue value) override;
    void action(std::string_view name, engine::InputActionPhase phase, engine::InputValue value) override;
    void releaseAll() override;

private:
    void line(std::string text);
    void flushFrames();

    std::filesystem::path file_;
    std::vector<std::string> lines_;
    float dt_ = -1;          // the frame time written last
    long pendingFrames_ = 0; // frames of dt_ with no input between them, not written yet
    std::optional<std::string> startPending_;
    bool saved_ = false;
};

} // namespace app
