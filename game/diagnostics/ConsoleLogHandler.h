#pragma once

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>

namespace game {

// The on-screen log console: shows the app's log lines (errors in red, warnings never) and, when
// asked, their stack traces, keeping the text under 10,000 characters. Survives scene changes;
// a copy met in a later scene removes itself.
class ConsoleLogHandler : public engine::Behaviour {
public:
    static constexpr std::size_t longestText = 10000; // past this the text is cut ...
    static constexpr std::size_t keptText = 8000;     // ... to its last this many characters

    engine::Ref<engine::Text> textBox;
    bool printLog = true;
    bool printStackTrace = false;

    static void describe(engine::TypeBuilder<ConsoleLogHandler>& t);

    // Once before the first frame.
    void start() override;
    void onEnable() override;
    void onDisable() override;

    // Every log entry of the app while enabled.
    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogLevel logType);
    void clearTextArea();
    void toggleLogStatus(bool status);
    void toggleStackTrace(bool status);

private:
    std::uint64_t subscription_ = 0;
};

} // namespace game
