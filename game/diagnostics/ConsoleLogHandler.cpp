/*
 * Copies the app's log into a text box on screen. Enabling the object subscribes it to the console
 * and disabling it unsubscribes; in between, each message passes through HandleLog, which filters
 * it, formats it and trims the result. The two toggles affect later messages, not text already
 * shown.
 */
#include "game/diagnostics/ConsoleLogHandler.h"

#include "engine/scene/World.h"

namespace game {

void ConsoleLogHandler::describe(engine::TypeBuilder<ConsoleLogHandler>& t) {
    t.field("textBox", &ConsoleLogHandler::textBox)
        .field("printLog", &ConsoleLogHandler::printLog)
        .field("printStackTrace", &ConsoleLogHandler::printStackTrace)
        .method("clearTextArea", &ConsoleLogHandler::clearTextArea)
        .method("toggleLogStatus", &ConsoleLogHandler::toggleLogStatus)
        .method("toggleStackTrace", &ConsoleLogHandler::toggleStackTrace);
}

void ConsoleLogHandler::start() {
    engine::World& world = engine::World::current();
    // The count includes this object, so more than one means another console already exists.
    if (world.findObjectsOfType<ConsoleLogHandler>(true).size() > 1) {
        world.destroy(sceneObject());
        return;
    }
    world.dontDestroyOnLoad(sceneObject());
}

void ConsoleLogHandler::onEnable() {
    // The callback holds a reference it checks on each message, so a message arriving after the
    // console is gone is dropped.
    const engine::Ref<ConsoleLogHandler> self(this);
    subscription_ = engine::Console::subscribe([self](const engine::LogMessage& message) {
        if (ConsoleLogHandler* console = self.get()) console->HandleLog(message.text, message.stackTrace, message.level);
    });
}

void ConsoleLogHandler::onDisable() {
    // Zero stands for no subscription, which makes a second disable harmless.
    if (subscription_ != 0) engine::Console::unsubscribe(subscription_);
    subscription_ = 0;
}

void ConsoleLogHandler::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogLevel logType) {
    if (logType == engine::LogLevel::Warning || !printLog || !textBox) return;
    std::string text = textBox->text();
    if (logType == engine::LogLevel::Error) text += "<color=red>" + logString + "</color>\n";
    else if (logType == engine::LogLevel::Log) text += logString + "\n";
    // Assertions and exceptions show no line of their own, only their stack trace.
    if (printStackTrace) text += stackTrace + "\n";
    // Cutting well below the limit leaves room for further lines before the next cut: 10,050
    // characters lose their first 2,050 and keep 8,000.
    if (text.size() > longestText) text.erase(0, text.size() - keptText);
    textBox->setText(std::move(text));
}

void ConsoleLogHandler::clearTextArea() { textBox->setText(""); }

void ConsoleLogHandler::toggleLogStatus(bool status) { printLog = status; }

void ConsoleLogHandler::toggleStackTrace(bool status) { printStackTrace = status; }

} // namespace game
