// The preference store's write against a bare SQLite upsert with the same journal, sync mode and
// table, and its cached read against a bare hash-map lookup (and against the SQLite query the cache
// saves), in the same run. Writes are bound by the disk's flush, so they are measured in real time.
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// A folder under the system temp folder (so on the same disk the game's data folder would be).
class BenchFolder {
public:
    BenchFolder()
        : path_(fs::temp_directory_path() /
                ("ridgeline-prefs-bench-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path file() const { return path_ / "prefs.sqlite"; }

private:
    fs::path path_;
};

// The game's keys, so the table and the cache hold a realistic handful of rows.
void fillTypicalKeys(engine::PreferenceStore& store) {
    for (const char* key : {"SceneToLoad", "SelectedLevel", "UnlockedLevelsCount", "TotalLevels", "FreeMode",
                            "SelectedVehicle", "RateUsDialogCount", "WelcomeBonusClaimed", "HelpCompleted"})
        store.setInt(key, 1);
    for (int i = 0; i < 8; ++i) store.setInt("UnlockedVehicle" + std::to_string(i), 1);
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void BM_PreferenceStoreSetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::PreferenceStore::open(folder.file());
    fillTypicalKeys(*store);
    int coins = 0;
    for (auto _ : state) store->setInt("TotalCoins", ++coins);
}
BENCHMARK(BM_PreferenceStoreSetInt)->UseRealTime();

// The floor: the same upsert on the same table shape with the same settings, and nothing else.
void BM_RawSqliteUpsert(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(folder.file().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                          nullptr),
          db, "open");
    check(sqlite3_exec(db,
                       "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          db, "set up");
    sqlite3_stmt* upsert = nullptr;
    check(sqlite3_prepare_v3(db,
                             "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                             -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr),
          db, "prepare");
    const std::string_view key = "TotalCoins";
    int coins = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_int(upsert, 3, ++coins);
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (rc != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_RawSqliteUpsert)->UseRealTime();

// What a read would cost without the cache: a prepared point query on the store's own file.
void BM_RawSqliteSelect(benchmark::State& state) {
    BenchFolder folder;
    {
        auto store = engine::PreferenceStore::open(folder.file());
        fillTypicalKeys(*store);
        store->setInt("TotalCoins", 250);
    }
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(folder.file().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), db,
          "open");
    check(sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr), db, "set up");
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v3(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                             &select, nullptr),
          db, "prepare");
    const std::string_view key = "TotalCoins";
    for (auto _ : state) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(select, 1));
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_RawSqliteSelect);

void BM_PreferenceStoreGetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::PreferenceStore::open(folder.file());
    fillTypicalKeys(*store);
    store->setInt("TotalCoins", 250);
    const std::string_view key = "TotalCoins";
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
}
BENCHMARK(BM_PreferenceStoreGetInt);

// The floor for a cached read: a string_view lookup in a hash map of the same size.
void BM_HashMapFind(benchmark::State& state) {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> map;
    for (int i = 0; i < 17; ++i) map.emplace("Key" + std::to_string(i), i);
    map.emplace("TotalCoins", 250);
    const std::string_view key = "TotalCoins";
    for (auto _ : state) {
        auto it = map.find(key);
        benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    }
}
BENCHMARK(BM_HashMapFind);

} // namespace
