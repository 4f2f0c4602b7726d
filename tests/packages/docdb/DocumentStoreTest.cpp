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
#include <future>
#include <set>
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

namespace {

// The index update as the game's poster makes it: the name listed under the next number unless
// some field holds it already.
std::function<void(Transaction&)> listing(const std::string& name) {
    return [name](Transaction& tx) {
        const DocumentSnapshot index = tx.get("All Collection Names", "Collections");
        if (!index.exists()) return tx.set("All Collection Names", "Collections", Map{{"1", name}});
        for (const auto& [field, value] : index.toMap())
            if (value == Value(name)) return;
        tx.set("All Collection Names", "Collections", Map{{std::to_string(index.toMap().size() + 1), name}},
               SetMode::Merge);
    };
}

// Runs `body` on a client of its own and waits for its outcome (continuations run on the worker).
Outcome<Done> transactionOn(const Database::BackendFactory& store, std::function<void(Transaction&)> body) {
    std::promise<Outcome<Done>> done;
    {
        auto db = Database::create(store, [](std::function<void()> fn) { fn(); });
        db->runTransaction(std::move(body)).then([&](const Outcome<Done>& o) { done.set_value(o); });
    }
    return done.get_future().get();
}

} // namespace

// Devices recording the same new names in one index at the same moment, each on its own
// connection, in different orders: a body that looked without the lock and found its name
// missing writes under the lock, so every name is listed exactly once, under 1 to 6.
TEST(DocdbClient, NamesListedTogetherFromManyClientsAreEachListedOnce) {
    TempDirectory dir;
    std::string why;
    PostgresCluster* cluster = PostgresCluster::shared(why);
    std::vector<std::pair<std::string, Database::BackendFactory>> stores{
        {"embedded", [&] { return std::make_unique<SqliteBackend>(dir / "index.sqlite"); }}};
    if (cluster) {
        pqxx::connection c(cluster->url());
        pqxx::nontransaction(c).exec("DROP TABLE IF EXISTS docdb_documents");
        stores.emplace_back("server", [&] { return std::make_unique<PostgresBackend>(cluster->url()); });
    }
    constexpr int kClients = 6, kNames = 6;
    for (const auto& [label, store] : stores) {
        SCOPED_TRACE(label);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                for (int i = 0; i < kNames; ++i) {
                    const Outcome<Done> o = transactionOn(store, listing("Event" + std::to_string((c + i) % kNames)));
                    EXPECT_TRUE(o.ok()) << o.error;
                }
            });
        for (auto& t : clients) t.join();
        const Map index = store()->get("All Collection Names", "Collections").value_or(Map{});
        std::set<std::string> names;
        for (int field = 1; field <= kNames; ++field) {
            const auto it = index.find(std::to_string(field));
            ASSERT_NE(it, index.end()) << describe(Value(index));
            names.insert(*it->second.get<std::string>());
        }
        EXPECT_EQ(index.size(), std::size_t{kNames}) << describe(Value(index));
        EXPECT_EQ(names.size(), std::size_t{kNames}) << describe(Value(index));
    }
}

// A body that only reads takes no lock: it is not held up by another connection's writer.
TEST(DocdbSqlite, ATransactionThatOnlyReadsWaitsForNoWriter) {
    TempDirectory dir;
    const auto store = [&] { return std::make_unique<SqliteBackend>(dir / "index.sqlite"); };
    ASSERT_TRUE(transactionOn(store, listing("LevelComplete")).ok());
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "index.sqlite").c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A locked transaction would wait out the busy timeout and fail with "database is locked".
    const Outcome<Done> o = transactionOn(store, listing("LevelComplete"));
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    EXPECT_TRUE(o.ok()) << o.error;
}

// One counter in one map (every analytics post) has a statement of its own: from any stored
// document it makes what the general merge function makes, and what the embedded store's merge
// makes, names of every kind bound as text.
TEST(DocdbServer, ACounterAloneMakesWhatTheGeneralMergeMakes) {
    std::string why;
    PostgresCluster* cluster = PostgresCluster::shared(why);
    if (!cluster) GTEST_SKIP() << "no PostgreSQL: " << why;
    PostgresBackend store(cluster->url());
    store.check();
    pqxx::connection c(cluster->url());
    struct Case {
        const char* label;
        std::optional<Map> stored;
        std::string map, entry;
    };
    const std::vector<Case> cases{
        {"no document yet", std::nullopt, "Level", "3"},
        {"a second entry beside the first", Map{{"Level", Map{{"3", 2}}}, {"Other", true}}, "Level", "4"},
        {"the entry raised", Map{{"Level", Map{{"3", 2}, {"4", 1}}}}, "Level", "3"},
        {"the map's name holding a number", Map{{"Level", 5}}, "Level", "3"},
        {"the entry holding text", Map{{"Level", Map{{"3", "x"}}}}, "Level", "3"},
        {"the entry holding a map", Map{{"Level", Map{{"3", Map{{"a", 1}}}}}}, "Level", "3"},
        {"hostile names", Map{{"Lev'el", Map{{"x", 1}}}}, "Lev'el\"; DROP TABLE docdb_documents; --", "Ünï\\cödé \"3\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        const std::string id = k.label;
        const Map data{{k.map, Map{{k.entry, Increment{1}}}}};
        Map expected = k.stored.value_or(Map{});
        mergeInto(expected, data);
        if (k.stored) store.set("Raise", id, *k.stored, false);
        store.set("Raise", id, data, true);
        EXPECT_EQ(describe(Value(store.get("Raise", id).value())), describe(Value(expected)));
        const auto [patch, increments] = PostgresBackend::splitIncrements(data);
        const std::string general =
            pqxx::nontransaction(c)
                .exec_params("SELECT docdb_apply($1::jsonb, $2::jsonb, $3::jsonb)::text",
                             json::encode(k.stored.value_or(Map{})), patch, increments)[0][0]
                .as<std::string>();
        EXPECT_EQ(describe(Value(json::decodeObject(general))), describe(Value(expected)));
    }
}
