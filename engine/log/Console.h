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

// Appends every message to a log file (flushed per line so a crash keeps the tail).
class FileSink final : public ConsoleSink {
public:
    explicit FileSink(const std::filesystem::path& file);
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

    // The message event that in-game consoles subscribe to. Returns an id for unsubscribe.
    static std::uint64_t subscribe(Listener listener);
    static void unsubscribe(std::uint64_t id);
};

} // namespace engine
