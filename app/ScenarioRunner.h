#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app {

class Game;

// Runs a scenario script against the game at a fixed frame time. Exit codes: 0 when every
// expectation holds, 1 when one fails, 2 on a bad script, scene or option.
class ScenarioRunner {
public:
    // Seconds every simulated ad load takes in a scripted run.
    static constexpr float adLatencySeconds = 0.25f;
    ScenarioRunner(Game& game, float dt);
    int run(const std::filesystem::path& file);

    // Advances one frame; the desktop front end swaps in its own (drawing) step.
    std::function<void(float)> stepFrame;
    // Captures a screenshot; headless runs leave it empty (the command is accepted and ignored).
    std::function<bool(const std::filesystem::path&)> screenshot;

    struct Line {
        int number = 0;
        std::vector<std::string> words; // quoted words keep their spaces, without the quotes
    };

private:
    bool execute(const Line& line);
    bool adsCommand(const Line& line);
    void step();
    void fail(const Line& line, const std::string& expected, const std::string& found);
    bool bad(const Line& line, const std::string& message);

    Game& game_;
    float dt_;
    std::string file_;
    std::size_t mark_ = 0;
    int failures_ = 0;
    bool badScript_ = false;
    bool started_ = false;
};

// Splits a script line into words ('#' starts a comment outside quotes); false on an open quote.
bool splitScenarioLine(const std::string& text, std::vector<std::string>& words);

} // namespace app
