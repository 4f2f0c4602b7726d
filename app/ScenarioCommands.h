#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class ScenarioRunner;

// One checked line of a script, ready to run.
using ScenarioStep = std::function<void(ScenarioRunner&)>;

// The words of a line after its verb, as a command's parser sees them: a parser checks every word and
// returns the step to run, or refuses the line (nothing of the script has run yet at that point).
class ScenarioArgs {
public:
    ScenarioArgs(const std::vector<std::string>& words, std::size_t first, ScenarioRunner& runner)
        : words_(words), first_(first), runner(runner) {}

    std::size_t size() const { return words_.size() - first_; }
    const std::string& operator[](std::size_t i) const { return words_[first_ + i]; }
    // Words from..to-1 joined by single spaces (a value written with spaces: [1, 2, 3]).
    std::string joined(std::size_t from, std::size_t to) const;

    // Refuses the line with a message; without one, the command's usage is the message.
    ScenarioStep refuse(std::string message = {}) {
        error = std::move(message);
        refused = true;
        return {};
    }

    ScenarioRunner& runner;
    std::string error;
    bool refused = false;

private:
    const std::vector<std::string>& words_;
    std::size_t first_;
};

// A scenario command: the word(s) that name it ("frames", "expect field"), how it is written, what it does
// (these two make docs/scenarios.md's table and the "expected: ..." messages), and its parser.
// Adding a command is one row in scenarioCommands() and its parser.
struct ScenarioCommand {
    std::string_view verb;
    std::string_view usage;
    std::string_view meaning;
    ScenarioStep (*parse)(ScenarioArgs& args);
};

const std::vector<ScenarioCommand>& scenarioCommands();
// The command a line's words name (the two-word verbs first), and where its arguments start; nullptr when
// there is none.
const ScenarioCommand* findScenarioCommand(const std::vector<std::string>& words, std::size_t& argumentsFrom);
// The command table as the Markdown table of docs/scenarios.md.
std::string scenarioCommandTable();

// Numbers in scripts and on the command line: the whole text, finite and in range (false otherwise).
bool readNumber(std::string_view text, double& out);
bool readWholeNumber(std::string_view text, long long min, long long max, long long& out);

// Where a script may write `name` (screenshot, dump): a relative path inside `folder`, with no `..`, not
// through a link that leaves the folder, and not an existing special file; nullopt with a message otherwise.
std::optional<std::filesystem::path> confinedOutputFile(const std::filesystem::path& folder, const std::string& name,
                                                       std::string& message);

} // namespace app
