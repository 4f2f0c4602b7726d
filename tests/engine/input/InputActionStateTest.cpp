/*
 * Feeds timed samples to InputActionState::update and checks which phases it reports, when, and
 * with what value. The table cases go through run, which writes each callback as text such as
 * "Performed@6"; the last test keeps the values themselves. One state object must live through a
 * whole sequence, because what an update reports depends on the samples before it.
 */
#include "engine/input/InputActionState.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAreArray;

namespace {

// One update: the time in seconds and how far the control is pressed, with 0 meaning released.
struct Sample {
    double at;
    float actuation;
};

struct Case {
    const char* name;
    InputActionKind kind;
    InputInteraction interaction;
    std::vector<Sample> samples;
    std::vector<std::string> expected; // "Phase@time"
};

InputInteraction press(bool onRelease = false) { return {InputInteractionKind::Press, onRelease, 0.0f}; }
// The duration is in seconds: a hold must last at least this long, while a tap must be released
// within it.
InputInteraction hold(float d) { return {InputInteractionKind::Hold, false, d}; }
InputInteraction tap(float d) { return {InputInteractionKind::Tap, false, d}; }

// Each case starts with a fresh state, so nothing pressed in one case carries into the next.
std::vector<std::string> run(const Case& c) {
    InputActionDefinition action;
    action.name = c.name;
    action.kind = c.kind;
    action.interaction = c.interaction;
    InputActionState state;
    std::vector<std::string> out;
    // A single update may report nothing, one phase or several: a press gives Started and
    // Performed from the same sample.
    for (const Sample& s : c.samples)
        state.update(action, InputValue::axis(s.actuation), s.at, [&](InputActionPhase p, const InputValue& v) {
            // The cast cuts off instead of rounding, so sample times are whole tenths: 0.6 s
            // becomes 6.
            std::string e = std::string(inputActionPhaseName(p)) + "@" + std::to_string(static_cast<int>(s.at * 10));
            // Buttons leave the value out. Other kinds add it in tenths, so 0.5 at time 0 reads
            // "Started@0=5".
            if (c.kind != InputActionKind::Button) e += "=" + std::to_string(static_cast<int>(v.v.x * 10));
            out.push_back(e);
        });
    return out;
}

// Times are written in tenths of a second in the expectations ("Performed@6" is at 0.6 s).
TEST(InputActionState, InteractionsGiveTheirPhasesInOrder) {
    // Phases carry the time of the update that noticed them, not the moment a duration ran out. A
    // hold of 0.5 s pressed at 0.0 is still short at 0.3, so it performs with the sample at 0.6;
    // the one at 0.8 adds nothing, and the release at 1.0 cancels.
    const Case cases[] = {
        {"press starts and performs at once, cancels on release", InputActionKind::Button, press(),
         {{0.0, 1}, {0.5, 1}, {1.0, 0}}, {"Started@0", "Performed@0", "Cancelled@10"}},
        {"press on release performs at the release", InputActionKind::Button, press(true),
         {{0.0, 1}, {1.0, 0}}, {"Started@0", "Performed@10"}},
        {"hold held long enough: started, performed, cancelled", InputActionKind::Button, hold(0.5f),
         {{0.0, 1}, {0.3, 1}, {0.6, 1}, {0.8, 1}, {1.0, 0}}, {"Started@0", "Performed@6", "Cancelled@10"}},
        {"hold let go early is cancelled without performing", InputActionKind::Button, hold(0.5f),
         {{0.0, 1}, {0.3, 0}, {0.9, 0}}, {"Started@0", "Cancelled@3"}},
        {"hold completed in the update that releases it still performs", InputActionKind::Button, hold(0.5f),
         {{0.0, 1}, {0.7, 0}}, {"Started@0", "Performed@7", "Cancelled@7"}},
        {"tap released in time performs", InputActionKind::Button, tap(0.2f),
         {{0.0, 1}, {0.1, 0}}, {"Started@0", "Performed@1"}},
        {"tap held too long is cancelled while still held, release adds nothing", InputActionKind::Button,
         tap(0.2f), {{0.0, 1}, {0.1, 1}, {0.3, 1}, {0.5, 0}}, {"Started@0", "Cancelled@3"}},
        {"below the press point nothing happens", InputActionKind::Button, press(),
         {{0.0, 0.4f}, {0.5, 0.0f}}, {}},
        {"value: started with the first non-zero, performed per change, cancelled at zero",
         InputActionKind::Value, press(), {{0.0, 0.5f}, {0.1, 0.5f}, {0.2, 1.0f}, {0.3, 0.0f}, {0.4, 0.0f}},
         {"Started@0=5", "Performed@0=5", "Performed@2=10", "Cancelled@3=0"}},
    };
    for (const Case& c : cases) EXPECT_THAT(run(c), ElementsAreArray(c.expected)) << c.name;
}

TEST(InputActionState, ButtonReportsTheDrivingControlsKindAndValue) {
    InputActionDefinition action;
    action.kind = InputActionKind::Button;
    InputActionState state;
    std::vector<InputValue> values;
    auto record = [&](InputActionPhase, const InputValue& v) { values.push_back(v); };
    // A scroll notch pressing a button action: the callbacks see the 2D scroll, then its zero.
    state.update(action, InputValue::vector({0, -1}), 0.0, record);
    state.update(action, InputValue::vector({0, 0}), 0.1, record);
    // The notch gives Started and Performed, both with the scroll value, and the return to zero
    // gives Cancelled. Index 1 is therefore the performed value and index 2 the cancelled one.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1], InputValue::vector({0, -1}));
    EXPECT_EQ(values[2], InputValue::vector({0, 0}));
}

} // namespace
