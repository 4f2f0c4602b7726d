/*
 * Checks the YAML parser from outside: what a parsed tree answers, and which message and place a
 * refused text gives. Each parse reports into a LoadContext, and errorsOf joins what was collected
 * there into one string for the tests to search. The Hostile table runs through errorsOf once per
 * case, each with its own limits. Node marks count lines and columns from 0, while the reported
 * messages count both from 1.
 */
#include "support/TempDirectory.h"

#include "engine/data/YamlDocument.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Gives one line per reported error, and an empty string when there were none. It also checks that
// the document and its context agree on success, so each text sent through here tests that too.
std::string errorsOf(std::string_view text, const YamlLimits& limits = {}) {
    LoadContext ctx("Doc.yaml");
    const YamlDocument doc = YamlDocument::parse(text, ctx, limits);
    EXPECT_EQ(doc.ok(), ctx.ok());
    std::string out;
    for (const auto& e : ctx.errors()) out += e.text() + "\n";
    return out;
}

TEST(YamlDocument, ReadsValuesWithTheirMarks) {
    LoadContext ctx("Doc.yaml");
    const YamlDocument doc = YamlDocument::parse("name: Crate\nsize: [1, 2.5, \"3\"]\nempty:\nnone: ~\nquoted: \"null\"\n"
                                                 "base: &b { x: 1 }\ncopy: *b\n",
                                                 ctx);
    ASSERT_TRUE(doc.ok());
    const YamlNode root = doc.root();
    ASSERT_TRUE(root.isMap());
    // The anchored map and its alias are two separate entries, so both base and copy count among
    // the seven.
    EXPECT_EQ(root.size(), 7u);
    EXPECT_EQ(root["name"].scalar(), "Crate");
    EXPECT_EQ(root["size"].size(), 3u);
    EXPECT_EQ(root["size"][1].view(), "2.5");
    // Marks start at 0: the item is on the second line, and its opening quote has 15 characters
    // before it.
    EXPECT_EQ(root["size"][2].mark().line, 1);
    EXPECT_EQ(root["size"][2].mark().column, 15);
    // A key written without a value is defined and null. A key that is not there at all gives a
    // node that tests false, as "missing" does below.
    EXPECT_TRUE(root["empty"].isDefined() && root["empty"].isNull());
    EXPECT_TRUE(root["none"].isNull());
    // The quotes make the word null plain text, so it is a scalar here and not a null like the ~
    // above.
    EXPECT_TRUE(root["quoted"].isScalar());
    EXPECT_FALSE(root["missing"]);
    // The list has three items, so index 3 is one past the end; reading it gives a false node.
    EXPECT_FALSE(root["size"][3]);
    EXPECT_EQ(root["copy"]["x"].scalar(), "1");
    std::string keys;
    for (const auto& kv : root) keys += kv.first.scalar() + " ";
    // Walking the map gives the keys in the order the file writes them.
    EXPECT_EQ(keys, "name size empty none quoted base copy ");
    std::string items;
    for (const auto& item : root["size"]) items += item.scalar() + " ";
    EXPECT_EQ(items, "1 2.5 3 ");
    // A loader that keeps a value keeps its document through it.
    YamlNode kept;
    YamlDocument keeper;
    {
        const YamlDocument parsed = YamlDocument::parse("a: [b]\n", ctx);
        kept = parsed.root()["a"];
        // The document is taken from the node and not from parsed, so a node in hand is enough to
        // reach what must be kept. The read below happens after parsed is gone.
        keeper = kept.document();
    }
    EXPECT_EQ(kept[0].scalar(), "b");
}

TEST(YamlDocument, AnEmptyFileIsNull) {
    LoadContext ctx("Doc.yaml");
    EXPECT_TRUE(YamlDocument::parse("", ctx).root().isNull());
    EXPECT_TRUE(YamlDocument::parse("# only a comment\n", ctx).root().isNull());
    EXPECT_TRUE(ctx.ok());
}

// One refused text with the error it must give. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct Hostile {
    const char* name;
    std::string text;
    const char* error; // the whole first line reported
    YamlLimits limits = {};
};

class YamlHostileFile : public ::testing::TestWithParam<Hostile> {};

TEST_P(YamlHostileFile, IsRefusedAtItsPlace) {
    // The expected text may sit anywhere in the joined errors, so a case can give just the start
    // of a message, as Syntax does.
    EXPECT_THAT(errorsOf(GetParam().text, GetParam().limits), HasSubstr(GetParam().error));
}

// Builds limits in the order bytes, values, depth, alias values. The last stays at 10,000 unless
// given, so that a case about another limit reaches that one first.
YamlLimits small(std::size_t bytes, std::size_t values, std::size_t depth, std::size_t aliasValues = 10'000) {
    YamlLimits l;
    l.maxBytes = bytes;
    l.maxValues = values;
    l.maxDepth = depth;
    l.maxAliasValues = aliasValues;
    return l;
}

// Lists count as values too: in TooManyValues the list and the numbers 1 to 4 make five, so the 5
// at column 14 is refused. The case AliasesRepeatMoreThanTheFileWritesOut passes 5 but expects 8
// in the message; its text writes out eight values if the two keys are counted: a map, two keys,
// two lists and three numbers. Each *a repeats four, so the third goes from 8 to 12.
INSTANTIATE_TEST_SUITE_P(
    Faults, YamlHostileFile,
    ::testing::Values(
        Hostile{"DuplicateKey", "a: 1\nb: 2\na: 3\n", "Doc.yaml:3:1: duplicate key 'a'"},
        Hostile{"DuplicateKeyInFlowMap", "x: {k: 1, k: 2}\n", "Doc.yaml:1:11: duplicate key 'k'"},
        Hostile{"DuplicateKeyInALargeMap",
                [] {
                    std::string s;
                    for (int i = 0; i < 40; ++i) s += "k" + std::to_string(i) + ": 1\n";
                    return s + "k7: 2\n";
                }(),
                "Doc.yaml:41:1: duplicate key 'k7'"},
        Hostile{"QuotedAndPlainKeyAreTheSameKey", "a: 1\n\"a\": 2\n", "Doc.yaml:2:1: duplicate key 'a'"},
        Hostile{"ListAsKey", "? [a]\n: 1\n", "Doc.yaml:1:3: a map key must be text"},
        Hostile{"InvalidUtf8", "a: caf\xe9\n", "Doc.yaml:1:7: the text is not valid UTF-8"},
        Hostile{"OverlongUtf8", "a: \xc0\xaf\n", "Doc.yaml:1:4: the text is not valid UTF-8"},
        Hostile{"Utf16Surrogate", "a: \xed\xa0\x80\n", "Doc.yaml:1:4: the text is not valid UTF-8"},
        Hostile{"ControlCharacter", std::string("a: b\x01\n"), "Doc.yaml:1:5: the text has control characters"},
        Hostile{"EscapedNul", "a: \"x\\0y\"\n", "Doc.yaml:1:4: text may not hold a NUL character"},
        Hostile{"SecondDocument", "a: 1\n---\nb: 2\n", "Doc.yaml:2:1: a file holds one YAML document"},
        Hostile{"UnknownAlias", "a: *nothing\n", "Doc.yaml:1:4: alias '*nothing' names no anchor"},
        Hostile{"AliasInsideItsOwnAnchor", "a: &x [*x]\n", "Doc.yaml:1:8: alias '*x' names no anchor"},
        Hostile{"Syntax", "a: [1, 2\n", "Doc.yaml:2:1: YAML syntax"},
        Hostile{"NestedTooDeep", std::string(150, '[') + std::string(150, ']'),
                "Doc.yaml:1:101: lists and maps are nested deeper than the limit of 100"},
        Hostile{"TooManyValues", "[1, 2, 3, 4, 5, 6]\n", "Doc.yaml:1:14: the file holds more than the limit of 5 values",
                small(1000, 5, 10)},
        Hostile{"AliasesTooMany", "a: &a [1, 2]\nb: [*a, *a, *a]\n", "Doc.yaml:2:9: aliases expand the file past the limit of 10",
                small(1000, 10, 10)},
        Hostile{"AliasesRepeatMoreThanTheFileWritesOut", "a: &a [1, 2, 3]\nb: [*a, *a, *a]\n",
                "Doc.yaml:2:13: aliases repeat more than the limit of 8 values", small(1000, 100, 10, 5)},
        Hostile{"TooLarge", "a: 12345\n", "Doc.yaml: the file is 9 bytes, more than the limit of 8", small(8, 100, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

// The classic "billion laughs": nine levels of ten aliases each, a few hundred bytes.
TEST(YamlDocument, AnAliasBombStaysSmall) {
    std::string bomb = "a0: &a0 [lol, lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
    // Each level lists the one before it ten times. With ten words in a0, a1 stands for 100 and a8
    // for a thousand million if it were written out.
    for (int i = 1; i < 9; ++i) {
        const std::string prev = "*a" + std::to_string(i - 1);
        bomb += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [";
        for (int j = 0; j < 10; ++j) bomb += (j ? ", " : "") + prev;
        bomb += "]\n";
    }
    EXPECT_THAT(errorsOf(bomb), HasSubstr("aliases repeat more than the limit of 10000 values"));
}

TEST(YamlDocument, AFileOverTheLimitIsNotRead) {
    TempDirectory dir;
    const auto file = dir.path() / "Big.yaml";
    // The stream is a temporary, so the file is written and closed before load opens it. Its size
    // is 3 + 100 + 1 = 104 bytes, the number the message must give.
    std::ofstream(file) << "a: " << std::string(100, 'x') << "\n";
    LoadContext ctx(file.string());
    EXPECT_FALSE(YamlDocument::load(file, ctx, small(64, 100, 10)).ok());
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_THAT(ctx.errors()[0].text(), HasSubstr("the file is 104 bytes, more than the limit of 64"));
    LoadContext missing("None.yaml");
    EXPECT_FALSE(YamlDocument::load(dir.path() / "None.yaml", missing).ok());
    // Using at() makes an empty error list throw, which fails the test instead of reading past the
    // end.
    EXPECT_THAT(missing.errors().at(0).message, HasSubstr("cannot open file"));
}

} // namespace
