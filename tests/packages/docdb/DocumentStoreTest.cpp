#include "packages/docdb/Database.h"
#include "packages/docdb/Json.h"
#include "packages/docdb/PostgresBackend.h"
#include "packages/docdb/Settings.h"
#include "packages/docdb/SqliteBackend.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

using namespace packages::docdb;

namespace {

Map counter(const std::string& parameter, const std::string& value) {
    return Map{{parameter, Map{{value, Increment{1}}}}};
}

} // namespace

TEST(DocdbJson, TextOfEveryKindComesBackUnchanged) {
    const Map doc{{"text", std::string("quote \" back\\slash '; DROP TABLE documents; -- \xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE\n\t\x01")},
                  {"whole", std::int64_t{-9007199254740993}},
                  {"fraction", 0.25},
                  {"yes", true},
                  {"none", nullptr},
                  {"nested", Map{{"a", Map{{"b", std::int64_t{1}}}}}}};
    EXPECT_EQ(json::decodeObject(json::encode(doc)), doc);
    EXPECT_EQ(json::decodeObject(R"({"u":"\u00e9\ud83c\udfae"})").at("u"), Value("\xC3\xA9\xF0\x9F\x8E\xAE"));
}

TEST(DocdbJson, DamagedDocumentsAreRefusedWithTheOffset) {
    for (const char* bad : {"", "{", "{\"a\":}", "{\"a\":1,}", "[1]", "{\"a\":1} x", "{\"a\":\"\\q\"}", "{\"a\":01x}"}) {
        try {
            json::decodeObject(bad);
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("offset"), std::string::npos) << e.what();
        }
    }
}

TEST(DocdbMerge, IncrementsAddToNumbersAndStartFromZeroElsewhere) {
    Map doc{{"Level", Map{{"3", std::int64_t{1}}, {"x", std::string("text")}}}, {"flat", std::int64_t{5}}};
    mergeInto(doc, Map{{"Level", Map{{"3", Increment{1}}, {"4", Increment{1}}, {"x", Increment{2}}}}, {"flat", Map{{"k", 1}}}});
    EXPECT_EQ(doc, (Map{{"Level", Map{{"3", std::int64_t{2}}, {"4", std::int64_t{1}}, {"x", std::int64_t{2}}}},
                        {"flat", Map{{"k", 1}}}}));
}

TEST(DocdbSplit, IncrementsTravelApartFromThePatchWithTheirMapsKept) {
    const auto [patch, increments] = PostgresBackend::splitIncrements(
        Map{{"Level", Map{{"3", Increment{1}}}}, {"name", std::string("it's")}, {"n", Increment{2}}});
    EXPECT_EQ(patch, R"({"Level":{},"name":"it's"})");
    EXPECT_EQ(increments, R"([[["Level","3"],1],[["n"],2]])");
}

TEST(DocdbSettings, ChosenFromTheEnvironmentThenTheConfigFileThenTheDataFolder) {
    TempDirectory dir;
    ::unsetenv(kUrlVariable);
    Settings s = Settings::resolve(dir.path());
    EXPECT_EQ(s.kind, Settings::Kind::Embedded);
    EXPECT_EQ(s.file, dir / kEmbeddedFileName);

    const auto config = dir / kConfigFileName;
    std::ofstream(config) << "# mine\ndocdb.url = postgresql://counter:hunter2@db.example/stats\n";
    ::chmod(config.c_str(), 0644);
    s = Settings::resolve(dir.path());
    EXPECT_EQ(s.kind, Settings::Kind::Server);
    EXPECT_TRUE(s.url.empty());
    EXPECT_NE(s.problem.find("chmod 600"), std::string::npos);
    EXPECT_EQ(s.problem.find("hunter2"), std::string::npos);
    EXPECT_THROW(s.makeBackend(), std::runtime_error);

    ::chmod(config.c_str(), 0600);
    s = Settings::resolve(dir.path());
    EXPECT_TRUE(s.problem.empty());
    EXPECT_EQ(s.url, "postgresql://counter:hunter2@db.example/stats");
    EXPECT_EQ(s.description().find("hunter2"), std::string::npos);

    ::setenv(kUrlVariable, ("sqlite:" + (dir / "other.sqlite").string()).c_str(), 1);
    s = Settings::resolve(dir.path());
    EXPECT_EQ(s.kind, Settings::Kind::Embedded);
    EXPECT_EQ(s.file, dir / "other.sqlite");
    ::setenv(kUrlVariable, "mysql://x", 1);
    EXPECT_FALSE(Settings::resolve(dir.path()).problem.empty());
    ::unsetenv(kUrlVariable);
}

TEST(DocdbSqlite, TheFileIsJournaledAndDurable) {
    TempDirectory dir;
    SqliteBackend store(dir / "a.sqlite");
    store.check();
    store.set("c", "d", Map{{"x", 1}}, true);
    EXPECT_TRUE(std::filesystem::exists(dir / "a.sqlite-wal"));
}

// The file is the player's to damage: what cannot be read is refused naming the file (and the document).
TEST(DocdbSqlite, AFileOrDocumentThatCannotBeReadIsNamedInTheError) {
    struct Case {
        const char* name;
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"TableWithoutBodies", "CREATE TABLE documents(collection TEXT, id TEXT, PRIMARY KEY (collection, id)) WITHOUT ROWID",
         ": no such column: body"},
        {"DamagedDocument",
         "CREATE TABLE documents(collection TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT NULL,"
         " PRIMARY KEY (collection, id)) WITHOUT ROWID; INSERT INTO documents VALUES ('runs', 'day', '{\"n\":')",
         ": runs/day: stored document unreadable at offset 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        const auto file = dir / "a.sqlite";
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        SqliteBackend store(file);
        for (const auto& read : std::vector<std::function<void()>>{[&] { store.list("runs"); }, [&] { store.get("runs", "day"); }}) {
            try {
                read();
                ADD_FAILURE() << "read a store it cannot read";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("document store " + file.string() + c.message), std::string::npos) << e.what();
            }
        }
    }
}

TEST(DocdbSqlite, IncrementsFromManyConnectionsAreNeverLost) {
    TempDirectory dir;
    constexpr int kThreads = 4, kPosts = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            SqliteBackend store(dir / "a.sqlite");
            for (int i = 0; i < kPosts; ++i) store.set("LevelComplete", "07-Mar-25", counter("Level", "3"), true);
        });
    for (auto& t : threads) t.join();
    SqliteBackend store(dir / "a.sqlite");
    EXPECT_EQ(store.get("LevelComplete", "07-Mar-25").value(),
              (Map{{"Level", Map{{"3", std::int64_t{kThreads * kPosts}}}}}));
}

// The client: calls run on the worker and come back through the poster, never inline.
TEST(DocdbClient, ContinuationsComeBackThroughThePoster) {
    TempDirectory dir;
    std::mutex m;
    std::vector<std::function<void()>> posted;
    auto drain = [&](int want) {
        for (int spins = 0; spins < 5000; ++spins) {
            std::vector<std::function<void()>> run;
            {
                std::lock_guard lock(m);
                run.swap(posted);
            }
            for (auto& fn : run) {
                fn();
                --want;
            }
            if (want <= 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "continuations missing";
    };
    auto db = Database::create([&] { return std::make_unique<SqliteBackend>(dir / "a.sqlite"); },
                               [&](std::function<void()> fn) {
                                   std::lock_guard lock(m);
                                   posted.push_back(std::move(fn));
                               });
    const std::thread::id main = std::this_thread::get_id();
    const DocumentReference doc = db->collection("c").document("d");
    bool wrote = false;
    doc.set(counter("Level", "3"), SetMode::Merge).then([&](const Outcome<Done>& o) {
        EXPECT_TRUE(o.ok()) << o.error;
        EXPECT_EQ(std::this_thread::get_id(), main);
        wrote = true;
    });
    EXPECT_FALSE(wrote);
    drain(1);
    EXPECT_TRUE(wrote);
    std::optional<DocumentSnapshot> snap;
    doc.get().then([&](const Outcome<DocumentSnapshot>& o) { snap = o.value; });
    drain(1);
    ASSERT_TRUE(snap && snap->exists());
    EXPECT_EQ(snap->toMap(), (Map{{"Level", Map{{"3", std::int64_t{1}}}}}));

    // A store that cannot be opened: the error comes back, nothing throws.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    auto broken = Database::create([&] { return std::make_unique<SqliteBackend>(dir / "blocker" / "a.sqlite"); },
                                   [&](std::function<void()> fn) {
                                       std::lock_guard lock(m);
                                       posted.push_back(std::move(fn));
                                   });
    std::string error;
    broken->check().then([&](const Outcome<Done>& o) { error = o.error; });
    drain(1);
    EXPECT_NE(error.find("blocker"), std::string::npos) << error;
}

#include "support/PostgresCluster.h"

#include <pqxx/pqxx>

// Many devices counting into one server: 8 clients, 10,000 merges of the same counter between
// them, each with the index read and written in a transaction; not one increment lost.
TEST(DocdbServer, EightClientsLoseNoIncrement) {
    std::string why;
    PostgresCluster* cluster = PostgresCluster::shared(why);
    if (!cluster) GTEST_SKIP() << "no PostgreSQL: " << why;
    {
        pqxx::connection c(cluster->url());
        pqxx::nontransaction n(c);
        n.exec("DROP TABLE IF EXISTS docdb_documents");
    }
    constexpr int kClients = 8, kPosts = 1250;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            PostgresBackend store(cluster->url());
            store.check();
            for (int i = 0; i < kPosts; ++i) {
                store.set("LevelComplete", "07-Mar-25", counter("Level", "3"), true);
                const std::string name = "Event" + std::to_string((c + i) % 4);
                store.transaction([&] {
                    const auto index = store.get("All Collection Names", "Collections");
                    Map fields = index.value_or(Map{});
                    for (const auto& [k, v] : fields)
                        if (v == Value(name)) return;
                    store.set("All Collection Names", "Collections", Map{{std::to_string(fields.size() + 1), name}}, true);
                });
            }
        });
    for (auto& t : clients) t.join();
    PostgresBackend store(cluster->url());
    EXPECT_EQ(store.get("LevelComplete", "07-Mar-25").value(), (Map{{"Level", Map{{"3", std::int64_t{kClients * kPosts}}}}}));
    EXPECT_EQ(store.get("All Collection Names", "Collections").value().size(), 4u);
}
