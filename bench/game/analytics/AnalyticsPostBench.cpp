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

#include <atomic>
#include <chrono>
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
    // One post, and frames until it has been written and indexed.
    void post() {
        poster->PostEventMain(kEvent, kValue, kParameter);
        settle();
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

// The store of a bench: a file in `folder`, or the server, emptied (the bench skipped when it
// cannot be started).
docdb::Settings posterSettings(benchmark::State& state, const StoreFolder& folder) {
    if (static_cast<Store>(state.range(0)) == Store::Embedded)
        return docdb::Settings::embedded(folder.path / "analytics.sqlite");
    const std::string url = serverUrl(state);
    return url.empty() ? docdb::Settings{} : docdb::Settings::server(url);
}

void AnalyticsPost(benchmark::State& state) {
    StoreFolder folder;
    const docdb::Settings settings = posterSettings(state, folder);
    if (state.error_occurred()) return;
    PosterWorld posting(settings);
    game::FlurryEventsHandler::clock = [] { return std::time_t{1741348800}; }; // 7 March 2025, midday UTC
    // The first post makes the document and the index: every post after it is a raise.
    for (int i = 0; i < kWarmUp; ++i) posting.post();
    for (auto _ : state) posting.post();
    game::FlurryEventsHandler::clock = nullptr;
}

const char* kIndexCollection = game::FlurryEventsHandler::kIndexCollection;
const char* kIndexDocument = game::FlurryEventsHandler::kIndexDocument;
const char* kIndexBody = R"({"1":"LevelComplete"})";

// A bare connection to a store, for the floors: the counter of `event` raised by one statement,
// and one read of the index document.
class RawStore {
public:
    virtual ~RawStore() = default;
    virtual void raise() = 0;
    virtual void readIndex() = 0;
};

// The embedded file: the table the client makes, one upsert statement a raise.
class RawSqlite final : public RawStore {
public:
    RawSqlite(const std::filesystem::path& file, const char* event) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open the bench store");
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS documents (collection TEXT NOT NULL, id TEXT NOT NULL,"
                     " body TEXT NOT NULL, PRIMARY KEY (collection, id)) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO documents (collection, id, body) VALUES (?1, ?2, json_object(?3, json_object(?4, 1)))"
                           " ON CONFLICT (collection, id) DO UPDATE SET"
                           " body = json_set(body, ?5, coalesce(json_extract(body, ?5), 0) + 1)",
                           -1, &upsert_, nullptr);
        sqlite3_bind_text(upsert_, 1, event, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, kDay, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 3, kParameter, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 4, kValue, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 5, path_.c_str(), -1, SQLITE_STATIC);
        sqlite3_prepare_v2(db_, "INSERT INTO documents (collection, id, body) VALUES (?1, ?2, ?3)", -1, &index_, nullptr);
        bindIndex();
        sqlite3_bind_text(index_, 3, kIndexBody, -1, SQLITE_STATIC);
        sqlite3_step(index_);
        sqlite3_finalize(index_);
        sqlite3_prepare_v2(db_, "SELECT body FROM documents WHERE collection = ?1 AND id = ?2", -1, &index_, nullptr);
        bindIndex();
    }
    ~RawSqlite() override {
        sqlite3_finalize(index_);
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    void raise() override {
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    void readIndex() override {
        if (sqlite3_step(index_) != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_));
        benchmark::DoNotOptimize(sqlite3_column_text(index_, 0));
        sqlite3_reset(index_);
    }

private:
    void bindIndex() {
        sqlite3_bind_text(index_, 1, kIndexCollection, -1, SQLITE_STATIC);
        sqlite3_bind_text(index_, 2, kIndexDocument, -1, SQLITE_STATIC);
    }
    const std::string path_ = std::string("$.\"") + kParameter + "\".\"" + kValue + "\"";
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* index_ = nullptr;
};

// The server: the client's table, one prepared upsert a raise, committed on its own (no BEGIN
// and COMMIT round trips, as the client's own writes).
class RawServer final : public RawStore {
public:
    RawServer(const std::string& url, const char* event) : c_(url), event_(event) {
        pqxx::nontransaction(c_).exec(
            "CREATE TABLE IF NOT EXISTS docdb_documents (collection text NOT NULL, id text NOT NULL,"
            " body jsonb NOT NULL, PRIMARY KEY (collection, id))");
        c_.prepare("raise",
                   "INSERT INTO docdb_documents (collection, id, body) VALUES ($1, $2, jsonb_build_object($3::text,"
                   " jsonb_build_object($4::text, 1))) ON CONFLICT (collection, id) DO UPDATE SET body = jsonb_set("
                   "docdb_documents.body, ARRAY[$3::text, $4::text],"
                   " to_jsonb(coalesce((docdb_documents.body #>> ARRAY[$3::text, $4::text])::numeric, 0) + 1))");
        pqxx::nontransaction(c_).exec_params("INSERT INTO docdb_documents (collection, id, body) VALUES ($1, $2, $3::jsonb)"
                                             " ON CONFLICT DO NOTHING",
                                             kIndexCollection, kIndexDocument, kIndexBody);
        c_.prepare("index", "SELECT body::text FROM docdb_documents WHERE collection = $1 AND id = $2");
    }
    void raise() override { pqxx::nontransaction(c_).exec_prepared("raise", event_, kDay, kParameter, kValue); }
    void readIndex() override {
        benchmark::DoNotOptimize(
            pqxx::nontransaction(c_).exec_prepared("index", kIndexCollection, kIndexDocument)[0][0].c_str());
    }

private:
    pqxx::connection c_;
    const char* event_;
};

// A floor's store beside the poster's (a file of its own in the same folder, or the same
// server), its counter past the warm-up.
std::unique_ptr<RawStore> rawStore(const docdb::Settings& store, const char* event) {
    std::unique_ptr<RawStore> raw;
    if (store.kind == docdb::Settings::Kind::Embedded)
        raw = std::make_unique<RawSqlite>(store.file.parent_path() / (std::string(event) + ".sqlite"), event);
    else
        raw = std::make_unique<RawServer>(store.url, event);
    for (int i = 0; i < kWarmUp; ++i) raw->raise();
    return raw;
}

void rawUpserts(benchmark::State& state, bool readIndex) {
    StoreFolder folder;
    const docdb::Settings settings = posterSettings(state, folder);
    if (state.error_occurred()) return;
    const auto raw = rawStore(settings, kEvent);
    for (auto _ : state) {
        raw->raise();
        if (readIndex) raw->readIndex();
    }
}

void AnalyticsRawUpsert(benchmark::State& state) { rawUpserts(state, false); }
void AnalyticsRawUpsertAndIndexRead(benchmark::State& state) { rawUpserts(state, true); }

// A post and its floor, the raw upsert (of a counter of its own on the same store), taken in
// turn in every iteration, so that both see the same machine at the same moment: on a machine
// whose disk others share, figures taken apart can differ by more than the gap between them.
void AnalyticsPostBesideRawUpsert(benchmark::State& state) {
    StoreFolder folder;
    const docdb::Settings settings = posterSettings(state, folder);
    if (state.error_occurred()) return;
    const auto raw = rawStore(settings, "RawFloor");
    PosterWorld posting(settings);
    game::FlurryEventsHandler::clock = [] { return std::time_t{1741348800}; }; // 7 March 2025, midday UTC
    for (int i = 0; i < kWarmUp; ++i) posting.post();
    double postSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        raw->raise();
        const auto raised = std::chrono::steady_clock::now();
        posting.post();
        const auto posted = std::chrono::steady_clock::now();
        rawSeconds += std::chrono::duration<double>(raised - start).count();
        postSeconds += std::chrono::duration<double>(posted - raised).count();
    }
    game::FlurryEventsHandler::clock = nullptr;
    state.counters["post_us"] = benchmark::Counter(postSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["raw_upsert_us"] = benchmark::Counter(rawSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = rawSeconds > 0 ? postSeconds / rawSeconds : 0;
}

// The client's own write, its back end called on this thread (no worker, no hand-off), beside
// the raw upsert, both in turn in each iteration: what the store itself costs the client. With
// `busy` (the second argument), a thread spins beside them as the post's frame loop does: on a
// machine where a busy core slows a sync, both slow alike, and the post pays it in its write.
void AnalyticsStoreWriteBesideRawUpsert(benchmark::State& state) {
    StoreFolder folder;
    const docdb::Settings settings = posterSettings(state, folder);
    if (state.error_occurred()) return;
    const auto raw = rawStore(settings, "RawFloor");
    const auto store = settings.makeBackend();
    store->check();
    const docdb::Map counter{{kParameter, docdb::Map{{kValue, docdb::Increment{1}}}}};
    for (int i = 0; i < kWarmUp; ++i) store->set(kEvent, kDay, counter, true);
    std::atomic<bool> stop = false;
    std::thread busy;
    if (state.range(1) != 0)
        busy = std::thread([&] {
            while (!stop) std::this_thread::yield();
        });
    double writeSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        raw->raise();
        const auto raised = std::chrono::steady_clock::now();
        store->set(kEvent, kDay, counter, true);
        const auto written = std::chrono::steady_clock::now();
        rawSeconds += std::chrono::duration<double>(raised - start).count();
        writeSeconds += std::chrono::duration<double>(written - raised).count();
    }
    stop = true;
    if (busy.joinable()) busy.join();
    state.counters["write_us"] = benchmark::Counter(writeSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["raw_upsert_us"] = benchmark::Counter(rawSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = rawSeconds > 0 ? writeSeconds / rawSeconds : 0;
}

BENCHMARK(AnalyticsPost)->Arg(static_cast<int>(Store::Embedded))->Arg(static_cast<int>(Store::Server))->UseRealTime();
BENCHMARK(AnalyticsRawUpsert)->Arg(static_cast<int>(Store::Embedded))->Arg(static_cast<int>(Store::Server))->UseRealTime();
BENCHMARK(AnalyticsPostBesideRawUpsert)
    ->Arg(static_cast<int>(Store::Embedded))
    ->Arg(static_cast<int>(Store::Server))
    ->UseRealTime();
BENCHMARK(AnalyticsStoreWriteBesideRawUpsert)
    ->ArgsProduct({{static_cast<int>(Store::Embedded), static_cast<int>(Store::Server)}, {0, 1}})
    ->UseRealTime();
BENCHMARK(AnalyticsRawUpsertAndIndexRead)
    ->Arg(static_cast<int>(Store::Embedded))
    ->Arg(static_cast<int>(Store::Server))
    ->UseRealTime();

} // namespace
