/*
 * Checks the exact level and text that each logging call sends to the console, including how null,
 * plain values, engine objects and other records are worded. Most calls sit in a table run by one
 * loop. The lower-level call that takes a level has its own test, since it can write, stay silent
 * or throw.
 */
#include "support/WorldFixture.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/shooter/Log.h"

using engine::LogLevel;
using game::Log;

namespace {

class LogTest : public testing_support::WorldFixture {
protected:
    // Runs `call` and returns what reached the console.
    std::vector<engine::LogMessage> written(const std::function<void()>& call) {
        // Clearing first drops what earlier calls wrote, so the result holds the output of this
        // call alone. It is returned by value, so a later clear leaves it untouched.
        capture->clear();
        call();
        return capture->messages();
    }
};

// Adds nothing to its base; its type name is what the missing-references message has to show.
class Wheel : public engine::Behaviour {};
// A record that is not an engine object.
struct Tuning {};

// One logging call with its expected outcome. The name only labels failures; level and text are
// compared exactly.
struct Row {
    const char* name;
    std::function<void()> call;
    LogLevel level;
    std::string text;
};

TEST_F(LogTest, EveryRowWritesItsTextAtItsLevel) {
    // The rows capture this object by reference and run later in the loop, so it has to stay alive
    // until the loop ends. Its name appears in several expected texts.
    engine::SceneObject& jeep = world->createObject("Jeep");
    const std::shared_ptr<const engine::Object> absent;
    const Row rows[] = {
        {"wtf()", [] { Log::wtf(); }, LogLevel::Log, "Wtf"},
        {"wtf(text)", [] { Log::wtf("a text"); }, LogLevel::Log, "Wtf happened: a text"},
        {"wtf(absent)", [&] { Log::wtf(absent); }, LogLevel::Log, "Wtf happened: Null"},
        {"wtf(null)", [] { Log::wtf(nullptr); }, LogLevel::Log, "Wtf happened: Null"},
        {"wtf(object)", [&] { Log::wtf(jeep); }, LogLevel::Log, "Wtf happened: Jeep (SceneObject)"},
        // Held by pointer but not an engine object: still "Null" when absent, never "false".
        {"wtf(absent record)", [] { Log::wtf(std::shared_ptr<const Tuning>()); }, LogLevel::Log,
         "Wtf happened: Null"},
        {"wtf(record)", [] { const Tuning t; Log::wtf(&t); }, LogLevel::Log, "Wtf happened: Tuning"},
        {"wtf(bool)", [] { Log::wtf(false); }, LogLevel::Log, "Wtf happened: false"},
        {"wtf(number)", [] { Log::wtf(2.5f); }, LogLevel::Log, "Wtf happened: 2.5"},
        {"warn_me()", [] { Log::warn_me(); }, LogLevel::Warning, "You have been warned"},
        {"warn_me(text)", [] { Log::warn_me("x"); }, LogLevel::Warning, "You have been warned that: x"},
        {"kill()", [] { Log::kill(); }, LogLevel::Error, "I will find you, and I will kill you"},
        {"kill(text)", [] { Log::kill("y"); }, LogLevel::Error, "You have been warned that: y"},
        {"kill(dead ref)", [] { Log::kill(engine::Ref<engine::SceneObject>()); }, LogLevel::Error,
         "You have been warned that: Null"},
        {"oopsie", [&] { Log::oopsie(std::runtime_error("boom"), &jeep); }, LogLevel::Exception, "boom (on '/Jeep')"},
        {"ReferenceError", [&] { Log::ReferenceError(jeep.addComponent<Wheel>()); }, LogLevel::Error,
         "You have been warned that: Component Wheel on SceneObject Jeep has missing references, and will not "
         "correctly function. Please fix this so the component can work properly!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto messages = written(row.call);
        // Stops before messages[0] is read when nothing was written, and also catches a call that
        // writes twice. A failure here ends the test, so the rows after it do not run.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].level, row.level);
        EXPECT_EQ(messages[0].text, row.text);
    }
}

TEST_F(LogTest, InternalLogLevels) {
    // Error, Warning and Log write; Assert and Exception write nothing.
    for (const LogLevel level : {LogLevel::Error, LogLevel::Warning, LogLevel::Log}) {
        const auto messages = written([&] { Log::Internal_Log("m", level); });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].level, level);
    }
    for (const LogLevel level : {LogLevel::Assert, LogLevel::Exception})
        EXPECT_TRUE(written([&] { Log::Internal_Log("m", level); }).empty()) << static_cast<int>(level);

    // A message of exactly one blank is shown as "Null"; two blanks are left alone.
    EXPECT_EQ(written([] { Log::Internal_Log(" ", LogLevel::Log); })[0].text, "Null");
    EXPECT_EQ(written([] { Log::Internal_Log("  ", LogLevel::Log); })[0].text, "  ");

    // The loop below does not go through written(), so the lines from the two blank-message calls
    // must be cleared here or the final check for an empty console would fail.
    capture->clear();
    // Neither number belongs to a level, and each must be refused with an exception before
    // anything is written.
    for (const int bad : {-1, 5}) {
        try {
            Log::Internal_Log("m", static_cast<LogLevel>(bad));
            ADD_FAILURE() << "expected std::out_of_range for " << bad;
        } catch (const std::out_of_range& e) {
            // The text must mention LogLevel, which tells this refusal apart from an out_of_range
            // thrown by some container.
            EXPECT_NE(std::string(e.what()).find("LogLevel"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(capture->messages().empty()) << "nothing is written for a level that is not one";
}

} // namespace
