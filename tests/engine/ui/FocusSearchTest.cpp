/*
 * Checks how arrow keys and Tab choose the next control, using plain rectangles with no world or
 * canvas. Layouts are tables of named controls; candidatesOf() turns them into search candidates
 * in the same order, and the index that comes back is turned into a name for comparison. A
 * negative index means that there is no control to move to.
 */
#include "engine/ui/FocusSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A layout for the table: named controls by centre and size (pixels, y up).
struct Control {
    std::string name;
    // With the default size, a row in a table can give just a name and a centre.
    float x, y, w = 200, h = 80;
    NavigationMode mode = NavigationMode::Automatic;
    int focusOrder = 0;
    // Targets are given by name to keep the tables readable; candidatesOf() turns them into
    // indexes.
    std::map<MoveDirection, std::string> explicitTargets = {};
};

// Candidate i always stands for layout[i]. nameAt() and indexOf() depend on that match.
std::vector<FocusCandidate> candidatesOf(const std::vector<Control>& layout) {
    std::vector<FocusCandidate> out;
    for (const Control& c : layout) {
        FocusCandidate f;
        // Moves from the centre to the lower-left corner: Play, centred at (0, 100) and 420 x 100
        // in size, starts at (-210, 50).
        f.rect = {c.x - c.w / 2, c.y - c.h / 2, c.w, c.h};
        f.mode = c.mode;
        f.focusOrder = c.focusOrder;
        out.push_back(f);
    }
    // Each named target becomes an index stored under its direction, so Back's Up entry becomes 0,
    // the place of Slider. A name that is not in the layout leaves its entry untouched.
    for (std::size_t i = 0; i < layout.size(); ++i)
        for (const auto& [d, name] : layout[i].explicitTargets)
            for (std::size_t j = 0; j < layout.size(); ++j)
                if (layout[j].name == name) out[i].explicitTargets[static_cast<std::size_t>(d)] = static_cast<int>(j);
    return out;
}

int indexOf(const std::vector<Control>& layout, const std::string& name) {
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (layout[i].name == name) return static_cast<int>(i);
    // The same value that focus::step() takes for no focused control.
    return -1;
}

std::string nameAt(const std::vector<Control>& layout, int i) { return i < 0 ? "(stays)" : layout[static_cast<std::size_t>(i)].name; }

// The main menu as shipped: three buttons in a column and the row of links below.
const std::vector<Control> mainMenu = {{"Play", 0, 100, 420, 100},        {"Garage", 0, -20, 420, 100},
                                       {"Quit", 0, -140, 420, 100},       {"MoreGames", -480, -380, 420, 100},
                                       {"Privacy", 0, -380, 420, 100},    {"RateUs", 480, -380, 420, 100}};
// A keypad: 1 2 3 / 4 5 6 / 7 8 9 / 0 under the 8.
const std::vector<Control> keypad = {{"1", -150, 150, 130, 110}, {"2", 0, 150, 130, 110},  {"3", 150, 150, 130, 110},
                                     {"4", -150, 20, 130, 110},  {"5", 0, 20, 130, 110},   {"6", 150, 20, 130, 110},
                                     {"7", -150, -110, 130, 110}, {"8", 0, -110, 130, 110}, {"9", 150, -110, 130, 110},
                                     {"0", 0, -240, 130, 110}};
// A control's mode limits the moves that start from it, not those that arrive: Ok moves right to
// Back although Back is explicit.
const std::vector<Control> modes = {
    {"Slider", 0, 100, 400, 40, NavigationMode::Horizontal},
    {"Toggle", 0, 0, 400, 40, NavigationMode::Vertical},
    {"Ok", -200, -100},
    {"Back", 200, -100, 200, 80, NavigationMode::Explicit, 0, {{MoveDirection::Up, "Slider"}}},
};

TEST(FocusSearch, ArrowsMoveToTheNextControlInLineAndNeverWrap) {
    using D = MoveDirection;
    struct Case {
        const std::vector<Control>* layout;
        const char* from;
        D direction;
        const char* expected;
    };
    // A move does not need a control on the same level: nothing lies directly left of Play, so
    // Left goes to MoreGames, far below it. When nothing lies further that way, as to the right of
    // the keypad's 3, focus stays where it is.
    const Case cases[] = {
        {&mainMenu, "Play", D::Down, "Garage"},
        {&mainMenu, "Garage", D::Up, "Play"},
        {&mainMenu, "Quit", D::Down, "Privacy"},
        {&mainMenu, "Play", D::Up, "(stays)"},
        {&mainMenu, "Play", D::Left, "MoreGames"},
        // The button straight above beats one nearer but far to the side.
        {&mainMenu, "MoreGames", D::Up, "Quit"},
        {&mainMenu, "MoreGames", D::Right, "Privacy"},
        {&mainMenu, "Privacy", D::Right, "RateUs"},
        {&mainMenu, "RateUs", D::Right, "(stays)"},
        {&mainMenu, "RateUs", D::Down, "(stays)"},
        {&keypad, "5", D::Up, "2"},
        {&keypad, "5", D::Down, "8"},
        {&keypad, "5", D::Left, "4"},
        {&keypad, "5", D::Right, "6"},
        {&keypad, "1", D::Down, "4"},
        {&keypad, "7", D::Down, "0"},
        {&keypad, "0", D::Up, "8"},
        {&keypad, "3", D::Right, "(stays)"},
        // A horizontal control moves only sideways, a vertical one only up and down.
        {&modes, "Slider", D::Down, "(stays)"},
        {&modes, "Toggle", D::Down, "Ok"},
        {&modes, "Toggle", D::Left, "(stays)"},
        // An explicit control goes only to the neighbour it names.
        {&modes, "Back", D::Up, "Slider"},
        {&modes, "Back", D::Left, "(stays)"},
        {&modes, "Ok", D::Right, "Back"},
    };
    for (const Case& c : cases) {
        const auto candidates = candidatesOf(*c.layout);
        const int got = focus::inDirection(candidates, indexOf(*c.layout, c.from), c.direction);
        EXPECT_EQ(nameAt(*c.layout, got), c.expected) << "from " << c.from << " going " << static_cast<int>(c.direction);
    }
}

TEST(FocusSearch, TabGoesThroughAuthoredOrdersFirstThenInReadingOrder) {
    struct Case {
        const char* name;
        std::vector<Control> layout;
        std::vector<std::string> expected;
    };
    // In the ragged row the centres differ by at most 20 while the controls are 80 high, so they
    // read left to right as A, B, C. Below starts its own row, with its top at -160 under B's
    // bottom at -52. In the authored case, orders 1 and 2 come first, and an order of 0 counts as
    // none, so Yes goes last although it stands left of No.
    const Case cases[] = {
        {"the main menu", mainMenu, {"Play", "Garage", "Quit", "MoreGames", "Privacy", "RateUs"}},
        {"the keypad", keypad, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
        // A row whose buttons sit a little off each other's height is still one row.
        {"a ragged row", {{"C", 300, 8}, {"A", -300, 0}, {"B", 0, -12}, {"Below", 0, -200}}, {"A", "B", "C", "Below"}},
        {"authored orders",
         {{"Yes", -240, 0, 200, 80, NavigationMode::Automatic, 0},
          {"No", 240, 0, 200, 80, NavigationMode::Automatic, 1},
          {"Help", 0, 200, 200, 80, NavigationMode::Automatic, 2}},
         {"No", "Help", "Yes"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        const auto candidates = candidatesOf(c.layout);
        std::vector<int> order;
        focus::tabOrder(candidates, order);
        std::vector<std::string> names;
        // Names replace indexes so that a failure shows the order in readable form.
        for (int i : order) names.push_back(nameAt(c.layout, i));
        EXPECT_EQ(names, c.expected) << c.name;
    }
}

TEST(FocusSearch, TabWrapsAroundBothWaysAndStartsAtTheEnds) {
    const auto candidates = candidatesOf(mainMenu);
    // A null name stands for no focus and is passed on as -1.
    auto step = [&](const char* from, bool backwards) {
        return nameAt(mainMenu, focus::step(candidates, from ? indexOf(mainMenu, from) : -1, backwards));
    };
    EXPECT_EQ(step("Play", false), "Garage");
    // Unlike the arrows, Tab wraps: the last control leads to the first and, going backwards, the
    // first leads to the last.
    EXPECT_EQ(step("RateUs", false), "Play");
    EXPECT_EQ(step("Play", true), "RateUs");
    EXPECT_EQ(step("Quit", true), "Garage");
    // With nothing focused, going forwards enters at the first control and going backwards at the
    // last.
    EXPECT_EQ(step(nullptr, false), "Play");
    EXPECT_EQ(step(nullptr, true), "RateUs");
    // With no candidates there is nowhere to go, so the result is -1.
    EXPECT_EQ(focus::step({}, -1, false), -1);
}

} // namespace
