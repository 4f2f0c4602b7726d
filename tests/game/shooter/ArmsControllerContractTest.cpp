/*
 * Feeds small animator controllers, written as YAML text, to ArmsControllerContract::Check and
 * compares the problem strings that come back. The arms helper wraps the states under test in a
 * controller with the five expected layers; the check helper registers the types, parses the text
 * and returns the problems. An empty list means the controller is accepted. The last test runs the
 * same rules over the controller files in the assets folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/data/LoadContext.h"
#include "game/shooter/ArmsControllerContract.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// An arms' controller with the five layers, whose "Layer Actions" holds `actions` (YAML states).
std::string arms(const std::string& actions, const std::string& armLeft = "      - { name: Default, loop: true }\n") {
    // Both arguments are pasted in as raw YAML, so a caller's lines need the six-space indent of a
    // state entry and a closing newline, or the next layer's header would run into them.
    return "parameters: [{ name: Holstered, type: bool }]\n"
           "layers:\n"
           "  - name: Layer Holster\n    states: [{ name: Default, loop: true }]\n"
           "  - name: Layer Actions\n    states:\n      - { name: Default, loop: true }\n" + actions +
           "  - name: Layer Overlay\n    states: [{ name: Default, loop: true }]\n"
           "  - name: Layer Actions Arm Left\n    states:\n" + armLeft +
           "  - name: Layer Actions Arm Right\n    states: [{ name: Default, loop: true }]\n";
}

// Read errors become test failures here, and a text that yields no controller returns the single
// entry "unreadable", so it cannot pass for an accepted controller where a test expects an empty
// list.
std::vector<std::string> check(const std::string& yaml) {
    app::registerAllTypes(); // the state callbacks named in controllers
    std::vector<engine::LoadError> errors;
    const auto controller = engine::AnimatorControllerReader::fromText(yaml, "arms.yaml", &errors);
    for (const auto& e : errors) ADD_FAILURE() << e.text();
    if (!controller) return {"unreadable"};
    return game::ArmsControllerContract::Check(*controller);
}

TEST(ArmsControllerContract, EveryWayOfPlayingAnActionOutMustPassItsEndEvent) {
    struct Case {
        const char* what;
        std::string actions;
        const char* problem; // empty: none
    };
    // An event at 0.9 comes before an exit at 1 but not before one at 0.5, and a transition with
    // only a condition has no exit time to wait for. The two-state rows show that the event is
    // looked for along the way out: Reload Open is accepted without one because Reload Close sends
    // it.
    const std::vector<Case> cases = {
        {"the end event before the exit",
         "      - { name: Inspect, length: 1, events: [{ time: 0.9, function: OnAnimationEndedInspect }],"
         " transitions: [{ to: Default, exitTime: 1 }] }\n",
         ""},
        {"no end event",
         "      - { name: Inspect, length: 1, transitions: [{ to: Default, exitTime: 1 }] }\n",
         "state \"Inspect\" on layer \"Layer Actions\" sets inspecting but can be played out without the event "
         "OnAnimationEndedInspect"},
        {"an exit before the event",
         "      - { name: Inspect, length: 1, events: [{ time: 0.9, function: OnAnimationEndedInspect }],"
         " transitions: [{ to: Default, exitTime: 0.5 }] }\n",
         "sets inspecting"},
        {"a conditional way out that may leave at once",
         "      - { name: Inspect, length: 1, events: [{ time: 0.9, function: OnAnimationEndedInspect }],"
         " transitions: [{ to: Default, conditions: [{ parameter: Holstered, mode: If }] }] }\n",
         "sets inspecting"},
        {"the event in the state it leads to",
         "      - { name: Reload Open, length: 0.5, transitions: [{ to: Reload Close, exitTime: 1 }] }\n"
         "      - { name: Reload Close, length: 0.5, events: [{ time: 0.4, function: OnAnimationEndedReload }],"
         " transitions: [{ to: Default, exitTime: 1 }] }\n",
         ""},
        {"a loop that never sends it",
         "      - { name: Reload Open, length: 0.5, transitions: [{ to: Reload Insert, exitTime: 1 }] }\n"
         "      - { name: Reload Insert, length: 0.5, transitions: [{ to: Reload Open, exitTime: 1 }] }\n",
         "state \"Reload Open\" on layer \"Layer Actions\" sets reloading"},
        {"a reload that never fills the magazine",
         "      - { name: Reload, length: 1, events: [{ time: 0.9, function: OnAnimationEndedReload }],"
         " transitions: [{ to: Default, exitTime: 1 }] }\n",
         "state \"Reload\" on layer \"Layer Actions\" sends no OnAmmunitionFill event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = check(arms(c.actions));
        // ElementsAre with one matcher also fixes the count, so a second problem fails the row. In
        // the loop row, for instance, Reload Open must be reported and Reload Insert must not.
        if (std::string(c.problem).empty())
            EXPECT_THAT(problems, IsEmpty());
        else
            EXPECT_THAT(problems, ElementsAre(HasSubstr(c.problem)));
    }
}

// Default leads to Holster on the Holstered condition, and Holster plays out without an end event.
// The YAML is written out instead of using the arms helper because the Arm Right layer has to be
// absent too; the missing layer is expected first in the list.
TEST(ArmsControllerContract, HolsteringEndsInTheStatesTheHolsteredBoolLeadsTo) {
    const std::string yaml =
        "parameters: [{ name: Holstered, type: bool }]\n"
        "layers:\n"
        "  - name: Layer Holster\n    states:\n"
        "      - { name: Default, loop: true, transitions: [{ to: Holster, conditions: [{ parameter: Holstered, mode: If }] }] }\n"
        "      - { name: Holster, length: 0.4, transitions: [{ to: Default, exitTime: 1 }] }\n"
        "  - { name: Layer Actions, states: [{ name: Default, loop: true }] }\n"
        "  - { name: Layer Overlay, states: [{ name: Default, loop: true }] }\n"
        "  - { name: Layer Actions Arm Left, states: [{ name: Default, loop: true }] }\n";
    EXPECT_THAT(check(yaml),
                ElementsAre(HasSubstr("needs the layer \"Layer Actions Arm Right\""),
                            HasSubstr("state \"Holster\" on layer \"Layer Holster\" sets holstering")));
}

// The throw sends its end event but no OnGrenade, and the right arm has only Default, so the
// release count is zero instead of one. Since the end event is there, no second problem may
// appear.
TEST(ArmsControllerContract, TheGrenadeIsReleasedOnExactlyOneArmLayer) {
    const std::string armLeft =
        "      - { name: Default, loop: true }\n"
        "      - { name: Grenade Throw, length: 1, events: [{ time: 0.9, function: OnAnimationEndedGrenadeThrow }],"
        " transitions: [{ to: Default, exitTime: 1 }] }\n";
    EXPECT_THAT(check(arms("", armLeft)), ElementsAre(HasSubstr("must send OnGrenade on exactly one arm layer")));
}

// This Reload state has neither an end event nor an ammunition fill, yet nothing is reported,
// because the controller has none of the arms layers.
TEST(ArmsControllerContract, AWeaponsOwnControllerIsNotAnArmsController) {
    EXPECT_THAT(check("layers:\n  - name: Base Layer\n    states: [{ name: Reload, length: 1 }]\n"), IsEmpty());
}

TEST(ArmsControllerContract, TheShippedArmsControllersHold) {
    app::registerAllTypes();
    const std::filesystem::path folder = RIDGELINE_SOURCE_DIR "/assets/controllers/arms";
    // Counts the files read, since an empty folder would skip the loop body and leave nothing to
    // fail.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<engine::LoadError> errors;
        const auto controller = engine::AnimatorControllerReader::fromText(
            [&] {
                std::ifstream in(entry.path());
                return std::string(std::istreambuf_iterator<char>(in), {});
            }(),
            entry.path().string(), &errors);
        ASSERT_TRUE(controller);
        EXPECT_THAT(game::ArmsControllerContract::Check(*controller), IsEmpty());
        ++checked;
    }
    EXPECT_GE(checked, 2) << "the rifle's and the pistol's";
}

} // namespace
