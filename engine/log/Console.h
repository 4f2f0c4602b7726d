#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The developer console's levels, numbered as the game's in-game consoles expect them.
enum class LogLevel : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* logLevelName(LogLevel level);

struct LogMessage {
    LogLevel level = LogLevel::Log;
    std::string text;
    // Where it happened, innermost first, one "at ..." line each; empty when there is none
    // (an exception caught at a callback names the component, its callback and its object).
    std::string stackTrace;
};

class ConsoleSink {
public:
    virtual ~ConsoleSink() = default;
    virtual void write(const LogMessage& message) = 0;
};

// Writes "[Level] text" lines to standard error.
class StderrSink final : public ConsoleSink {
public:
    void write(const LogMessage& message) override;
};

// Writes every message to a log file, each line with its UTC time ("2026-12-24T13:40:05.123Z [Log] text"),
// flushed per line so a crash keeps the tail. Opening starts a new run: the folder is created, earlier
// runs move to FILE.1, FILE.2, ... (the oldest beyond `keptRuns` is dropped), and the first line marks
// the run. A file that cannot be opened leaves the sink silent.
class FileSink final : public ConsoleSink {
public:
    static constexpr int kKeptRuns = 5;
    FileSink(const std::filesystem::path& file, std::string_view runMarker, int keptRuns = kKeptRuns);
    ~FileSink() override;
    void write(const LogMessage& message) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Keeps messages in memory; tests and the scenario runner read them back.
class CaptureSink final : public ConsoleSink {
public:
    void write(const LogMessage& message) override { messages_.push_back(message); }
    const std::vector<LogMessage>& messages() const { return messages_; }
    void clear() { messages_.clear(); }
    // Messages containing `text`, counted from message index `from`.
    int count(std::string_view text, std::size_t from = 0) const;
    bool contains(std::string_view text, std::size_t from = 0) const { return count(text, from) > 0; }

private:
    std::vector<LogMessage> messages_;
};

// The engine's developer console. All calls are made on the main thread.
class Console {
public:
    using Listener = std::function<void(const LogMessage&)>;

    static void write(LogLevel level, std::string_view text, std::string_view stackTrace = {});
    static void log(std::string_view text) { write(LogLevel::Log, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void exception(std::string_view text, std::string_view stackTrace = {}) {
        write(LogLevel::Exception, text, stackTrace);
    }

    static void addSink(std::shared_ptr<ConsoleSink> sink);
    static void removeSink(const std::shared_ptr<ConsoleSink>& sink);
    // Standard error is a sink like the others, on by default; tests and quiet runs turn it off.
    static void setStderrEnabled(bool enabled);
    // Whether plain developer lines (level Log) reach standard error too; off, only warnings, errors,
    // asserts and exceptions do. Other sinks always receive everything.
    static void setStderrVerbose(bool verbose);

    // The message event that in-game consoles subscribe to. Returns an id for unsubscribe.
    static std::uint64_t subscribe(Listener listener);
    static void unsubscribe(std::uint64_t id);
};

} // namespace engine
