/*
 * Checks the printed summary of the event counters by filling an embedded store in a temporary
 * folder and calling the printing function in this process, with memory streams in place of the
 * console. The tests cover the order and totals of the lines, the limit by day, and what is said
 * when a day is malformed or the store is absent or unreachable. The reading of days is also
 * tested by itself.
 */
#include "app/Stats.h"
#include "packages/docdb/Settings.h"
#include "packages/docdb/SqliteBackend.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace docdb = packages::docdb;

namespace {

struct Printed {
    int code = 0;
    std::string out, err;
};

Printed stats(const std::filesystem::path& dataDir, const std::string& since = {}) {
    app::Options options;
    options.stats = true;
    options.dataDir = dataDir;
    options.since = since;
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    Printed p;
    p.code = app::printStats(options, out, err);
    // The text pointers and sizes are settled by closing the streams, so this comes before they
    // are read; the buffers then belong to the caller, who frees them after copying.
    std::fclose(out);
    std::fclose(err);
    p.out.assign(outText, outSize);
    p.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return p;
}

// Builds a day's document: the counts by value, nested under the parameter's name, as in Level ->
// {"10": 1, "9": 2}.
docdb::Map counters(std::initializer_list<std::pair<const std::string, docdb::Value>> values, const char* parameter = "Level") {
    return docdb::Map{{parameter, docdb::Map(values)}};
}

} // namespace

class Stats : public ::testing::Test {
protected:
    // A database URL set in the environment would send the reading to that server instead of the
    // file in the test's folder.
    void SetUp() override { ::unsetenv(docdb::kUrlVariable); }
    TempDirectory dir;
};

TEST_F(Stats, OneLinePerDayAndEventInDayOrder) {
    docdb::SqliteBackend store(dir / docdb::kEmbeddedFileName);
    store.set("All Collection Names", "Collections", {{"1", "LevelSelect"}, {"2", "LevelComplete"}}, false);
    store.set("LevelComplete", "07-Mar-25", counters({{"10", 1}, {"9", 2}, {"3", 1}}), false);
    store.set("LevelComplete", "31-Dec-24", counters({{"0", 4}}), false);
    store.set("LevelSelect", "07-Mar-25", counters({{"3", 5}}, "Select"), false);
    // Counted, though the index never got to list it (the game quit between the two writes).
    store.set("HomeBtn", "07-Mar-25", counters({{"1", 1}}, "Click"), false);

    const Printed all = stats(dir.path());
    EXPECT_EQ(all.code, 0) << all.err;
    const std::string body = all.out.substr(all.out.find('\n') + 1);
    // Days follow the calendar, though "07" sorts before "31" as text, and levels follow their
    // number, so 10 comes after 9. Within a day the order is that of the index, with the unlisted
    // event last. LevelComplete's 4 is 1 + 2 + 1.
    EXPECT_EQ(body, "31-Dec-24 LevelComplete 4 (Level 0: 4)\n"
                    "07-Mar-25 LevelSelect 5 (Select 3: 5)\n"
                    "07-Mar-25 LevelComplete 4 (Level 3: 1, Level 9: 2, Level 10: 1)\n"
                    "07-Mar-25 HomeBtn 1 (Click 1: 1)\n");

    // Both spellings of a day are taken, and the second is the counters' own day, so the limit
    // includes the day it names.
    for (const char* since : {"2025-01-01", "07-Mar-25"}) {
        const Printed later = stats(dir.path(), since);
        EXPECT_EQ(later.out.find("31-Dec-24"), std::string::npos) << since;
        EXPECT_NE(later.out.find("07-Mar-25 LevelComplete 4"), std::string::npos) << since;
    }
    EXPECT_NE(stats(dir.path(), "2025-03-08").out.find("no counters since that day"), std::string::npos);
}

TEST_F(Stats, BadDaysAndMissingStoresAreSaidPlainly) {
    for (const char* bad : {"2025-02-30", "7-Mar-25", "07-mar-25", "yesterday", "2025-3-7", ""}) {
        if (!*bad) continue;
        const Printed p = stats(dir.path(), bad);
        EXPECT_EQ(p.code, 2) << bad;
        EXPECT_NE(p.err.find("--since"), std::string::npos) << bad;
    }
    const Printed none = stats(dir.path());
    // Having no store yet is a normal state and not an error, unlike the unreachable server below,
    // which gives 2.
    EXPECT_EQ(none.code, 0);
    EXPECT_NE(none.out.find("no counters yet"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / docdb::kEmbeddedFileName)); // reading creates nothing

    ::setenv(docdb::kUrlVariable, "postgresql://counter:hunter2@/stats?host=/nonexistent&connect_timeout=1", 1);
    const Printed down = stats(dir.path());
    ::unsetenv(docdb::kUrlVariable);
    EXPECT_EQ(down.code, 2);
    EXPECT_NE(down.err.find("cannot connect"), std::string::npos) << down.err;
    // The connection error must not repeat the password from the URL.
    EXPECT_EQ(down.err.find("hunter2"), std::string::npos) << down.err;
}

TEST(CounterDay, ReadsBothFormsAndToday) {
    // The day becomes year * 10000 + month * 100 + day, 20250000 + 300 + 7 here, so comparing two
    // numbers compares the dates.
    EXPECT_EQ(app::parseCounterDay("07-Mar-25"), 20250307);
    EXPECT_EQ(app::parseCounterDay("2025-03-07"), 20250307);
    EXPECT_EQ(app::parseCounterDay("29-Feb-24"), 20240229);
    EXPECT_TRUE(app::parseCounterDay("today").has_value());
    EXPECT_FALSE(app::parseCounterDay("32-Jan-25"));
    EXPECT_FALSE(app::parseCounterDay("07-Mär-25"));
}
