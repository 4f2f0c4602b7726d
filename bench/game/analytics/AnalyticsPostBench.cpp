// One analytics post, end to end, beside a raw upsert of the same row.
//
// AnalyticsPost: the poster's call on the main thread, the merge with its increment on the
// client's worker, the continuation back through the world's queue and the collection index's
// transaction, until both have finished. Its floor, AnalyticsRawUpsert: the same counter of the
// same document raised by one statement on a bare connection to the same store at the same
// durability (the embedded file: WAL with synchronous=FULL; the server: fsync on, each statement
// committed), the increment done by the store's own JSON functions.
//
// A post also reads the collection index (its name is listed there already, so the read is all
// of the index update); the raw upsert does not. AnalyticsRawUpsertAndIndexRead is the same
// upsert followed by one plain read of the index document on the same bare connection: the
// store's own share of a post, so that what is left is the client's (its hand-offs between the
// main thread and its worker, the documents' JSON).
//
// Every store is first brought to the state a store in use is in: an embedded file's first
// thousand commits also grow its journal file (each sync then writes the file's size too, over
// twice the cost of a sync later, once the journal has been checkpointed and is reused), so a
// bench that ran fewer iterations would be charged more of them.
//
// The server pair runs when the PostgreSQL server binaries are installed (a throwaway cluster on
// a socket in a temporary folder, as the tests use).
#include "engine/log/Console.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/analytics/FlurryEventsHandler.h"
#include "packages/docdb/App.h"
#include "packages/docdb/Settings.h"
#include "support/PostgresCluster.h"

#include <benchmark/benchmark.h>
#include <pqxx/pqxx>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace docdb = packages::docdb;

namespace {

enum class Store { Embedded, Server };

const char* kEvent = "LevelComplete";
const char* kDay = "07-Mar-25";
const char* kParameter = "Level";
const char* kValue = "3";
// Raises made before timing: past the embedded journal's first checkpoint (1000 pages).
constexpr int kWarmUp = 1200;

struct StoreFolder {
    StoreFolder() {
        char pattern[] = "/tmp/ridgeline-bench-docdb-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
        path = pattern;
    }
    ~StoreFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The server's address, or empty (the bench skipped) when it cannot be started; its table is
// emptied for each run.
std::string serverUrl(benchmark::State& state) {
    std::string why;
    PostgresCluster* cluster = PostgresCluster::shared(why);
    if (!cluster) {
        state.SkipWithError(("no PostgreSQL: " + why).c_str());
        return {};
    }
    pqxx::connection c(cluster->url());
    pqxx::nontransaction(c).exec("DROP TABLE IF EXISTS docdb_documents");
    return cluster->url();
}

// The poster in a live world, its dependency check finished.
struct PosterWorld {
    explicit PosterWorld(const docdb::Settings& settings) {
        engine::Console::setStderrEnabled(false);
        docdb::App::configure(settings);
        world = std::make_unique<engine::World>();
        world->registerScene("Startup", [](engine::Scene& scene) {
            scene.createRoot("FlurryEventsHandler").addComponent<game::FlurryEventsHandler>();
        });
        world->loadScene("Startup");
        while (!game::FlurryEventsHandler::Instance || !game::FlurryEventsHandler::Instance->db) world->step(1.0f / 60.0f);
        poster = &*game::FlurryEventsHandler::Instance;
    }
    ~PosterWorld() {
        world.reset();
        docdb::App::configure({});
    }
    // Frames until every post made so far has been written and indexed.
    void settle() {
        while (poster->postsInFlight() > 0) {
            world->step(1.0f / 60.0f);
            std::this_thread::yield(); // the worker may share this core
        }
    }
    std::unique_ptr<engine::World> world;
    game::FlurryEventsHandler* poster = nullptr;
};

void AnalyticsPost(benchmark::State& state) {
    const auto store = static_cast<Store>(state.range(0));
    StoreFolder folder;
    docdb::Settings settings = docdb::Settings::embedded(folder.path / "analytics.sqlite");
    if (store == Store::Server) {
        const std::string url = serverUrl(state);
        if (url.empty()) return;
        settings = docdb::Settings::server(url);
    }
    PosterWorld posting(settings);
    game::FlurryEventsHandler::clock = [] { return std::time_t{1741348800}; }; // 7 March 2025, midday UTC
    // The first post makes the document and the index: every post after it is a raise.
    for (int i = 0; i < kWarmUp; ++i) {
        posting.poster->PostEventMain(kEvent, kValue, kParameter);
        posting.settle();
    }
    for (auto _ : state) {
        posting.poster->PostEventMain(kEvent, kValue, kParameter);
        posting.settle();
    }
    game::FlurryEventsHandler::clock = nullptr;
}

const char* kIndexCollection = game::FlurryEventsHandler::kIndexCollection;
const char* kIndexDocument = game::FlurryEventsHandler::kIndexDocument;
const char* kIndexBody = R"({"1":"LevelComplete"})";

// The floor on the embedded file: the table the client makes, one upsert statement a raise (and
// with `readIndex`, one read of the index document after it).
void rawSqliteUpserts(benchmark::State& state, const std::filesystem::path& file, bool readIndex) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open the bench store");
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS documents (collection TEXT NOT NULL, id TEXT NOT NULL,"
                 " body TEXT NOT NULL, PRIMARY KEY (collection, id)) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO documents (collection, id, body) VALUES (?1, ?2, json_object(?3, json_object(?4, 1)))"
                       " ON CONFLICT (collection, id) DO UPDATE SET"
                       " body = json_set(body, ?5, coalesce(json_extract(body, ?5), 0) + 1)",
                       -1, &upsert, nullptr);
    const std::string path = std::string("$.\"") + kParameter + "\".\"" + kValue + "\"";
    sqlite3_bind_text(upsert, 1, kEvent, -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, kDay, -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 3, kParameter, -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 4, kValue, -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 5, path.c_str(), -1, SQLITE_STATIC);
    sqlite3_stmt* index = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO documents (collection, id, body) VALUES (?1, ?2, ?3)", -1, &index, nullptr);
    sqlite3_bind_text(index, 1, kIndexCollection, -1, SQLITE_STATIC);
    sqlite3_bind_text(index, 2, kIndexDocument, -1, SQLITE_STATIC);
    sqlite3_bind_text(index, 3, kIndexBody, -1, SQLITE_STATIC);
    sqlite3_step(index);
    sqlite3_finalize(index);
    sqlite3_prepare_v2(db, "SELECT body FROM documents WHERE collection = ?1 AND id = ?2", -1, &index, nullptr);
    sqlite3_bind_text(index, 1, kIndexCollection, -1, SQLITE_STATIC);
    sqlite3_bind_text(index, 2, kIndexDocument, -1, SQLITE_STATIC);
    for (int i = 0; i < kWarmUp; ++i) {
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    for (auto _ : state) {
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
        if (!readIndex) continue;
        if (sqlite3_step(index) != SQLITE_ROW) state.SkipWithError(sqlite3_errmsg(db));
        benchmark::DoNotOptimize(sqlite3_column_text(index, 0));
        sqlite3_reset(index);
    }
    sqlite3_finalize(index);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

// The floor on the server: the client's table, one prepared upsert a raise, committed on its own
// (no BEGIN and COMMIT round trips, as the client's own writes); with `readIndex`, one read of
// the index document after it.
void rawServerUpserts(benchmark::State& state, const std::string& url, bool readIndex) {
    pqxx::connection c(url);
    pqxx::nontransaction(c).exec(
        "CREATE TABLE IF NOT EXISTS docdb_documents (collection text NOT NULL, id text NOT NULL,"
        " body jsonb NOT NULL, PRIMARY KEY (collection, id))");
    c.prepare("raise",
              "INSERT INTO docdb_documents (collection, id, body) VALUES ($1, $2, jsonb_build_object($3::text,"
              " jsonb_build_object($4::text, 1))) ON CONFLICT (collection, id) DO UPDATE SET body = jsonb_set("
              "docdb_documents.body, ARRAY[$3::text, $4::text],"
              " to_jsonb(coalesce((docdb_documents.body #>> ARRAY[$3::text, $4::text])::numeric, 0) + 1))");
    pqxx::nontransaction(c).exec_params("INSERT INTO docdb_documents (collection, id, body) VALUES ($1, $2, $3::jsonb)",
                                        kIndexCollection, kIndexDocument, kIndexBody);
    c.prepare("index", "SELECT body::text FROM docdb_documents WHERE collection = $1 AND id = $2");
    for (int i = 0; i < kWarmUp; ++i) pqxx::nontransaction(c).exec_prepared("raise", kEvent, kDay, kParameter, kValue);
    for (auto _ : state) {
        pqxx::nontransaction(c).exec_prepared("raise", kEvent, kDay, kParameter, kValue);
        if (readIndex)
            benchmark::DoNotOptimize(
                pqxx::nontransaction(c).exec_prepared("index", kIndexCollection, kIndexDocument)[0][0].c_str());
    }
}

void rawUpserts(benchmark::State& state, bool readIndex) {
    const auto store = static_cast<Store>(state.range(0));
    StoreFolder folder;
    if (store == Store::Embedded) return rawSqliteUpserts(state, folder.path / "analytics.sqlite", readIndex);
    const std::string url = serverUrl(state);
    if (!url.empty()) rawServerUpserts(state, url, readIndex);
}

void AnalyticsRawUpsert(benchmark::State& state) { rawUpserts(state, false); }
void AnalyticsRawUpsertAndIndexRead(benchmark::State& state) { rawUpserts(state, true); }

BENCHMARK(AnalyticsPost)->Arg(static_cast<int>(Store::Embedded))->Arg(static_cast<int>(Store::Server))->UseRealTime();
BENCHMARK(AnalyticsRawUpsert)->Arg(static_cast<int>(Store::Embedded))->Arg(static_cast<int>(Store::Server))->UseRealTime();
BENCHMARK(AnalyticsRawUpsertAndIndexRead)
    ->Arg(static_cast<int>(Store::Embedded))
    ->Arg(static_cast<int>(Store::Server))
    ->UseRealTime();

} // namespace
