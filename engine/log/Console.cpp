/*
 * Delivers each console message to standard error, then to the registered sinks, then to the
 * subscribed listeners, all before Console::write returns. Sinks, listeners and switches live in
 * one shared state without locks, so calls must stay on one thread. The file sink moves earlier
 * runs aside before it opens its own file.
 */
#include "engine/log/Console.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine {

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error: return "Error";
    case LogLevel::Assert: return "Assert";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Log: return "Log";
    case LogLevel::Exception: return "Exception";
    }
    // A value cast from an integer outside 0..4 matches no case and is labelled "Log".
    return "Log";
}

void StderrSink::write(const LogMessage& message) {
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(message.level), static_cast<int>(message.text.size()),
                 message.text.data());
}

struct FileSink::Impl {
    std::ofstream out;
};

namespace {

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Keeps only the part within the current second: 1234567 ms since the epoch gives 567.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// FILE.(keptRuns-1) is dropped, FILE.N moves to FILE.N+1, FILE to FILE.1.
void rotate(const std::filesystem::path& file, int keptRuns) {
    // Errors land in ec and are not read, so a failed remove or rename does not throw and the
    // rotation carries on.
    std::error_code ec;
    auto numbered = [&](int n) { return std::filesystem::path(file.string() + "." + std::to_string(n)); };
    if (keptRuns <= 1) {
        std::filesystem::remove(file, ec);
        return;
    }
    std::filesystem::remove(numbered(keptRuns - 1), ec);
    // Works from the highest number down so each target name is free before the move. With
    // keptRuns 5, .4 is removed, then .3 becomes .4, .2 becomes .3, .1 becomes .2, and last FILE
    // becomes .1.
    for (int n = keptRuns - 2; n >= 1; --n)
        if (std::filesystem::exists(numbered(n), ec)) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, numbered(1), ec);
}

} // namespace

FileSink::FileSink(const std::filesystem::path& file, std::string_view runMarker, int keptRuns)
    : impl_(std::make_unique<Impl>()) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Must come before the open below, whose truncation would wipe the previous run.
    rotate(file, keptRuns);
    impl_->out.open(file, std::ios::trunc);
    if (impl_->out) impl_->out << utcNow() << " ----- " << runMarker << " -----" << std::endl;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
FileSink::~FileSink() = default;

void FileSink::write(const LogMessage& message) {
    if (!impl_->out) return;
    impl_->out << utcNow() << " [" << logLevelName(message.level) << "] " << message.text << '\n';
    impl_->out.flush();
}

int CaptureSink::count(std::string_view text, std::size_t from) const {
    int n = 0;
    // A message counts once however often it contains the text, and a `from` past the end counts
    // nothing.
    for (std::size_t i = from; i < messages_.size(); ++i)
        if (messages_[i].text.find(text) != std::string::npos) ++n;
    return n;
}

namespace {

struct ConsoleState {
    std::vector<std::shared_ptr<ConsoleSink>> sinks;
    std::shared_ptr<StderrSink> stderrSink = std::make_shared<StderrSink>();
    bool stderrEnabled = true;
    bool stderrVerbose = true;
    std::vector<std::pair<std::uint64_t, Console::Listener>> listeners;
    std::uint64_t nextId = 1;
    int depth = 0; // a listener that logs must not recurse without end
};

// Built on first use, so a message logged during static initialisation finds it ready.
ConsoleState& state() {
    static ConsoleState s;
    return s;
}

} // namespace

void Console::write(LogLevel level, std::string_view text, std::string_view stackTrace) {
    ConsoleState& s = state();
    const LogMessage message{level, std::string(text), std::string(stackTrace)};
    if (s.stderrEnabled && (s.stderrVerbose || level != LogLevel::Log)) s.stderrSink->write(message);
    // Copies: a sink or listener may add or remove others while it runs.
    const auto sinks = s.sinks;
    for (const auto& sink : sinks) sink->write(message);
    // Sinks have the message by now; only listeners are skipped. If a listener logs once per
    // message, it runs at depths 0 to 4, and the sixth nested message stops here.
    if (s.depth > 4) return;
    ++s.depth;
    // A listener that is unsubscribed during this pass still receives the current message, because
    // the copy holds it.
    const auto listeners = s.listeners;
    for (const auto& [id, listener] : listeners) {
        try {
            listener(message);
        } catch (...) {
            // A broken in-game console must not take the game down with it.
        }
    }
    --s.depth;
}

void Console::addSink(std::shared_ptr<ConsoleSink> sink) { state().sinks.push_back(std::move(sink)); }

void Console::removeSink(const std::shared_ptr<ConsoleSink>& sink) {
    auto& sinks = state().sinks;
    // Removes every registration of this sink; one that was not added changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Console::setStderrEnabled(bool enabled) { state().stderrEnabled = enabled; }

void Console::setStderrVerbose(bool verbose) { state().stderrVerbose = verbose; }

std::uint64_t Console::subscribe(Listener listener) {
    const std::uint64_t id = state().nextId++;
    state().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Console::unsubscribe(std::uint64_t id) {
    auto& l = state().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

} // namespace engine
