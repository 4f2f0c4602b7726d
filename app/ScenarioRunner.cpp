/*
 * Runs a scenario script in two passes: read() turns each line into a checked step bound to its
 * line number, then run() executes the steps in order. Steps report back through fail(), which
 * counts a missed expectation and lets the script go on, or refuse(), which ends the run. The
 * result is 0 when all held, 1 when expectations failed and 2 when the script could not be opened,
 * read or carried on.
 */
#include "app/ScenarioRunner.h"

#include "app/Game.h"
#include "app/ScenarioCommands.h"
#include "engine/scene/World.h"
#include "packages/ads_sdk/AdsSdk.h"

#include <cstdio>
#include <fstream>

namespace app {

// Splits at white space, with quotes keeping spaces inside one word: click "A \"b\"" # note gives
// click and A "b". A # starts a comment only where a word would begin, so a#b stays whole, and ""
// gives an empty word. On false, words may hold those found before the error.
bool splitScenarioLine(const std::string& text, std::vector<std::string>& words, std::string& message) {
    words.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] == '#') break;
        std::string word;
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\') {
                    // A backslash as the last character has nothing to escape; leaving the loop
                    // here reports it as an unterminated quote.
                    if (i + 1 >= text.size()) break;
                    const char c = text[i + 1];
                    if (c == 'n') word += '\n';
                    else if (c == '"' || c == '\\') word += c;
                    else return message = std::string("unknown escape \\") + c + " (use \\\", \\\\ or \\n)", false;
                    i += 2;
                    continue;
                }
                word += text[i++];
            }
            if (i >= text.size()) return message = "unterminated quote", false;
            ++i;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) word += text[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

ScenarioRunner::ScenarioRunner(Game& game, float dt) : game_(game), dt_(dt) {
    // A scripted run sees no ad until it asks for one (`ads fill`): every load fails with the code
    // that is not retried, after a fixed latency, so runs that do not care about ads are not paused
    // by them.
    namespace ads = packages::ads;
    ads::AdOutcomes& outcomes = game_.world().system<ads::AdsSdk>().outcomes();
    outcomes.minLatency = outcomes.maxLatency = adLatencySeconds;
    // Each format has its own standing outcome, so one left out of this list would keep the
    // outcome it had before.
    for (auto format : {ads::AdFormat::Interstitial, ads::AdFormat::Rewarded, ads::AdFormat::RewardedInterstitial,
                        ads::AdFormat::AppOpen, ads::AdFormat::Banner, ads::AdFormat::Native})
        outcomes.setStanding(format, {false, ads::AdError::doNotRetry});
}

engine::World& ScenarioRunner::world() { return game_.world(); }

void ScenarioRunner::step() {
    // A stepFrame callback replaces the direct world step, so the world is not stepped here as
    // well.
    if (stepFrame) stepFrame(dt_);
    else game_.world().step(dt_);
}

void ScenarioRunner::report(int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", file_.string().c_str(), line, message.c_str());
}

void ScenarioRunner::fail(const std::string& expected, const std::string& found) {
    ++failures_;
    report(line_, "expected " + expected + ", found " + found);
}

void ScenarioRunner::refuse(const std::string& message) {
    refused_ = true;
    report(line_, message);
}

bool ScenarioRunner::read(std::istream& script, std::vector<Checked>& steps) {
    bool bad = false;
    std::string text;
    // A bad line does not stop the loop, so one pass reports every bad line. Blank and comment
    // lines still count in n, which keeps the reported numbers equal to those in the file.
    for (int n = 1; std::getline(script, text); ++n) {
        Line line{n, {}};
        std::string message;
        if (!splitScenarioLine(text, line.words, message)) {
            report(n, message);
            bad = true;
            continue;
        }
        if (line.words.empty()) continue;
        std::size_t from = 0;
        const ScenarioCommand* command = findScenarioCommand(line.words, from);
        if (!command) {
            const bool expectation = line.words[0] == "expect";
            report(n, expectation && line.words.size() >= 2 ? "unknown expectation \"" + line.words[1] + "\""
                                                            : "unknown command \"" + line.words[0] + "\"");
            bad = true;
            continue;
        }
        // args refers to line.words, which is destroyed at the end of this iteration. A parser
        // must therefore copy into its step any word the step needs later.
        ScenarioArgs args(line.words, from, *this);
        ScenarioStep step = command->parse(args);
        if (!step) {
            report(n, args.error.empty() ? "expected: " + std::string(command->usage) : args.error);
            bad = true;
            continue;
        }
        steps.push_back({n, std::move(step)});
    }
    return !bad;
}

// Parses the script as run() does, then drops the steps without executing them.
bool ScenarioRunner::check(std::istream& script, const std::filesystem::path& name) {
    file_ = name;
    std::vector<Checked> steps;
    return read(script, steps);
}

int ScenarioRunner::run(const std::filesystem::path& file) {
    file_ = file;
    std::error_code ec;
    std::ifstream in(file);
    // Folders are tested separately because on some platforms opening one as a stream succeeds.
    if (std::filesystem::is_directory(file, ec) || !in) {
        std::fprintf(stderr, "%s: cannot open the scenario (%s)\n", file_.string().c_str(),
                     std::filesystem::is_directory(file, ec) ? "it is a folder" : "no such file");
        return 2;
    }
    // Every line is read and checked before the first runs: a bad line anywhere leaves everything as it was.
    std::vector<Checked> steps;
    if (!read(in, steps)) return 2;
    for (const Checked& s : steps) {
        line_ = s.line;
        s.step(*this);
        // Tested only after the step returns: refuse() does not interrupt the step that called it,
        // but no later step runs.
        if (refused_) return 2;
    }
    if (failures_ > 0) {
        std::fprintf(stderr, "%s: %d expectation%s failed\n", file_.string().c_str(), failures_, failures_ == 1 ? "" : "s");
        return 1;
    }
    std::fprintf(stderr, "%s: all expectations held\n", file_.string().c_str());
    return 0;
}

} // namespace app
