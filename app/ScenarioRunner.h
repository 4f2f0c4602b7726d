#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

class Game;

// Runs a scenario script against the game at a fixed frame time. The whole script is read and every line
// checked before the first one runs (commands: ScenarioCommands.h). Exit codes: 0 when every expectation
// holds, 1 when one fails, 2 on a bad script, scene or option.
class ScenarioRunner {
public:
    // Seconds every simulated ad load takes in a scripted run.
    static constexpr float adLatencySeconds = 0.25f;
    ScenarioRunner(Game& game, float dt);
    int run(const std::filesystem::path& file);
    // Reads and checks every line of a script without running any (each bad line is reported); true when
    // all are good. `name` stands for the file in messages.
    bool check(std::istream& script, const std::filesystem::path& name);

    // Advances one frame; the desktop front end swaps in its own (drawing) step.
    std::function<void(float)> stepFrame;
    // Captures a screenshot; headless runs leave it empty (the command is accepted and ignored).
    std::function<bool(const std::filesystem::path&)> screenshot;

    struct Line {
        int number = 0;
        std::vector<std::string> words; // quoted words keep their spaces, without the quotes
    };

    // What the commands' steps use while the script runs.
    Game& game() { return game_; }
    engine::World& world();
    void step();
    float frameTime() const { return dt_; }
    void setFrameTime(float dt) { dt_ = dt; }
    // An expectation that does not hold: reported with the line, and the run goes on (exit 1).
    void fail(const std::string& expected, const std::string& found);
    // A line that cannot run as written (an object that is not there to call): the run stops (exit 2).
    void refuse(const std::string& message);
    // `expect log` looks only at console lines after the mark.
    std::size_t logMark() const { return mark_; }
    void setLogMark(std::size_t mark) { mark_ = mark; }
    const std::filesystem::path& scriptFile() const { return file_; }
    // Where `screenshot` and `dump` write: `--out DIR`, else the script's own folder.
    std::filesystem::path outputFolder() const { return out_.empty() ? file_.parent_path() : out_; }
    void setOutputFolder(std::filesystem::path folder) { out_ = std::move(folder); }

private:
    struct Checked {
        int line;
        std::function<void(ScenarioRunner&)> step;
    };
    bool read(std::istream& script, std::vector<Checked>& steps);
    void report(int line, const std::string& message);

    Game& game_;
    float dt_;
    std::filesystem::path file_;
    std::filesystem::path out_;
    int line_ = 0;
    std::size_t mark_ = 0;
    int failures_ = 0;
    bool refused_ = false;
};

// Splits a script line into words ('#' starts a comment outside quotes). Inside double quotes, \" is a
// quote, \\ a backslash and \n a line break. False with a message on an open quote or an unknown escape.
bool splitScenarioLine(const std::string& text, std::vector<std::string>& words, std::string& message);

} // namespace app
