/*
 * Checks the pieces that turn a line of scenario text into a command, without running the game:
 * splitting into words, finding the command by its verb, and reading numbers. The command table is
 * also compared with its documentation. The functions are called directly and hand back their
 * results through reference arguments beside the return value.
 */
#include "app/ScenarioCommands.h"
#include "app/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The table in docs/scenarios.md is the command table itself, row for row: a command added, renamed or
// re-described in code shows up here until the documentation says the same.
TEST(ScenarioCommands, TheDocumentedTableIsTheCommandTable) {
    std::ifstream in(std::string(RIDGELINE_SOURCE_DIR) + "/docs/scenarios.md");
    std::stringstream doc;
    doc << in.rdbuf();
    const std::string table = app::scenarioCommandTable();
    // The table has to appear as one unbroken piece of text, so the order of rows and the spacing
    // count as well as the words.
    EXPECT_NE(doc.str().find(table), std::string::npos) << "docs/scenarios.md should hold this table:\n" << table;
}

TEST(ScenarioCommands, TwoWordVerbsAreFoundBeforeTheirFirstWord) {
    std::size_t from = 0;
    const auto* c = app::findScenarioCommand({"prefs", "delete", "K"}, from);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->verb, "prefs delete");
    // The index of the first word after the verb: 2 past "prefs delete", but 1 for "prefs int K 1"
    // below, where "int" is already an argument.
    EXPECT_EQ(from, 2u);
    c = app::findScenarioCommand({"prefs", "int", "K", "1"}, from);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->verb, "prefs");
    EXPECT_EQ(from, 1u);
    EXPECT_EQ(app::findScenarioCommand({"expect", "nothing"}, from), nullptr);
}

TEST(ScenarioCommands, NumbersAreWholeTextFiniteAndInRange) {
    struct Case {
        const char* text;
        bool number;
        bool wholeInt; // a whole number in the int range
    };
    // 2147483648 is one past the largest int, so it is a number but fails the range; 1e400
    // overflows a double and is no number at all. 1e0 counts as whole because its value is 1.
    const Case cases[] = {
        {"3", true, true},       {"-2147483648", true, true}, {"2147483648", true, false}, {"1e10", true, false},
        {"2.5", true, false},    {"+7", true, true},          {"nan", false, false},       {"inf", false, false},
        {"-inf", false, false},  {"1e400", false, false},     {"", false, false},          {"3x", false, false},
        {"0x10", false, false},  {" 3", false, false},        {"1e0", true, true},
    };
    for (const auto& c : cases) {
        double d;
        long long n;
        EXPECT_EQ(app::readNumber(c.text, d), c.number) << c.text;
        EXPECT_EQ(app::readWholeNumber(c.text, INT32_MIN, INT32_MAX, n), c.wholeInt) << c.text;
    }
}

TEST(ScenarioCommands, QuotedWordsKeepSpacesAndTakeEscapes) {
    std::vector<std::string> words;
    std::string message;
    ASSERT_TRUE(app::splitScenarioLine(R"(expect text /A "say \"hi\"\nnow \\ # not a comment" # comment)", words, message));
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[3], "say \"hi\"\nnow \\ # not a comment");
    EXPECT_FALSE(app::splitScenarioLine(R"(expect text /A "open)", words, message));
    EXPECT_EQ(message, "unterminated quote");
    EXPECT_FALSE(app::splitScenarioLine(R"(expect text /A "\t")", words, message));
    EXPECT_NE(message.find("unknown escape"), std::string::npos);
}

} // namespace
