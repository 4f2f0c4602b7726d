#include "engine/log/Console.h"

#include <algorithm>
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
    return "Log";
}

void StderrSink::write(const LogMessage& message) {
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(message.level), static_cast<int>(message.text.size()),
                 message.text.data());
}

struct FileSink::Impl {
    std::ofstream out;
};

FileSink::FileSink(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    impl_->out.open(file, std::ios::app);
}

FileSink::~FileSink() = default;

void FileSink::write(const LogMessage& message) {
    if (!impl_->out) return;
    impl_->out << '[' << logLevelName(message.level) << "] " << message.text << '\n';
    impl_->out.flush();
}

int CaptureSink::count(std::string_view text, std::size_t from) const {
    int n = 0;
    for (std::size_t i = from; i < messages_.size(); ++i)
        if (messages_[i].text.find(text) != std::string::npos) ++n;
    return n;
}

namespace {

struct ConsoleState {
    std::vector<std::shared_ptr<ConsoleSink>> sinks;
    std::shared_ptr<StderrSink> stderrSink = std::make_shared<StderrSink>();
    bool stderrEnabled = true;
    std::vector<std::pair<std::uint64_t, Console::Listener>> listeners;
    std::uint64_t nextId = 1;
    int depth = 0; // a listener that logs must not recurse without end
};

ConsoleState& state() {
    static ConsoleState s;
    return s;
}

} // namespace

void Console::write(LogLevel level, std::string_view text, std::string_view stackTrace) {
    ConsoleState& s = state();
    const LogMessage message{level, std::string(text), std::string(stackTrace)};
    if (s.stderrEnabled) s.stderrSink->write(message);
    // Copies: a sink or listener may add or remove others while it runs.
    const auto sinks = s.sinks;
    for (const auto& sink : sinks) sink->write(message);
    if (s.depth > 4) return;
    ++s.depth;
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
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Console::setStderrEnabled(bool enabled) { state().stderrEnabled = enabled; }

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
