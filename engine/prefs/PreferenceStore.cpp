#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Stored in the file header so that another program's SQLite file at our path is refused
// instead of being written into. "Rdgl" in ASCII.
constexpr int kApplicationId = 0x5264676C;
constexpr int kSchemaVersion = 1;

// The `kind` column. Values are stored as the matching SQLite type in the untyped `value` column.
enum class Kind : int { Int = 1, Float = 2, String = 3 };

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// sqlite3_bind_text takes a null pointer as SQL NULL, and an empty string_view may carry one.
const char* textPointer(std::string_view text) { return text.data() ? text.data() : ""; }

std::string quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

} // namespace

PreferenceStoreError::PreferenceStoreError(const fs::path& file, const std::string& problem)
    : std::runtime_error("Preference file '" + file.string() + "': " + problem), file_(file) {}

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    // The facade holds a plain pointer; never leave it pointing at a destroyed store.
    if (Prefs::attached() == this) Prefs::detach();
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(fs::path{}));
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file) {
    if (file.empty()) throw PreferenceStoreError(file, "no file name was given");

    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) throw PreferenceStoreError(file, "is a directory, not a preference file");
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw PreferenceStoreError(file, "is not a regular file");

    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            throw PreferenceStoreError(
                file, "its folder '" + folder.string() + "' cannot be created: " + ec.message());
    }

    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file));
    store->connect();
    return store;
}

void PreferenceStore::connect() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file_.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) fail("cannot be opened");
    sqlite3_extended_result_codes(db_.get(), 1);
    // Until the file has proved to be ours, closing must not merge a journal found beside it into it: a
    // refused file and its journal stay byte for byte as they were.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // SQLite quietly falls back to read-only when the file is write-protected; the game would
    // then lose every later write.
    if (sqlite3_db_readonly(db_.get(), "main") == 1)
        throw PreferenceStoreError(file_, "is read-only, so progress could not be saved (check the permissions "
                                          "of the file and of its folder)");

    sqlite3_busy_timeout(db_.get(), 250);  // lets a copy of the game that is just quitting let go
    // Never released until the store closes: no other writer can change the file behind the cache.
    exec("PRAGMA locking_mode = EXCLUSIVE", "cannot be locked");
    checkUsable();
    const bool fresh = checkOwnership();
    // A file of ours is read whole, and its statements made, before the journal switch writes to
    // its header: one whose table cannot be used is refused untouched.
    const auto read = [this] {
        checkShape();
        loadRows();
        prepareWrites();
    };
    if (!fresh) read();
    setWriteThrough();
    if (fresh) {
        createSchema();
        read();
    }
    holdWriteLock();
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    opening_ = false;
}

// Reads every page of the file, so that a damaged or foreign file fails here, at start-up,
// and is never mistaken for an empty store and written over.
void PreferenceStore::checkUsable() {
    Statement check = prepare("PRAGMA quick_check(3)", "is not a usable database");
    std::string verdict;
    int rc;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string_view text = line ? line : "";
        if (text.starts_with("*** in database")) continue;  // a heading, not a finding
        if (!verdict.empty()) verdict += "; ";
        verdict += text;
    }
    if (rc != SQLITE_DONE) fail("is not a usable database");
    if (verdict != "ok") throw PreferenceStoreError(file_, "is not a usable database: it is damaged: " + verdict);
}

// True for a new (or empty) file that is ours to set up. Another program's database is refused.
bool PreferenceStore::checkOwnership() {
    const int applicationId = queryInt("PRAGMA application_id");
    const int schemaVersion = queryInt("PRAGMA user_version");
    const int objectCount = queryInt("SELECT count(*) FROM sqlite_schema");
    if (objectCount == 0 && (applicationId == 0 || applicationId == kApplicationId)) return true;

    if (applicationId != kApplicationId)
        throw PreferenceStoreError(file_, "is an SQLite database of another application, not a preference file");
    if (schemaVersion > kSchemaVersion)
        throw PreferenceStoreError(file_, "was written by a newer version of the game (format " +
                                              std::to_string(schemaVersion) + ")");
    return false;
}

// Each commit reaches the disk before the write returns: a phone that loses power keeps its coins.
void PreferenceStore::setWriteThrough() {
    Statement journal = prepare("PRAGMA journal_mode = WAL", "cannot switch to a write-ahead journal");
    if (sqlite3_step(journal.get()) != SQLITE_ROW) fail("cannot switch to a write-ahead journal");
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
    if (!mode || std::string_view(mode) != "wal")
        throw PreferenceStoreError(file_, "cannot keep a write-ahead journal beside it");
    exec("PRAGMA synchronous = FULL", "cannot be set to write through");
}

void PreferenceStore::createSchema() {
    exec("BEGIN IMMEDIATE", "cannot be initialised");
    try {
        exec(kCreateTable, "cannot be initialised");
        exec("PRAGMA application_id = " + std::to_string(kApplicationId), "cannot be initialised");
        exec("PRAGMA user_version = " + std::to_string(kSchemaVersion), "cannot be initialised");
        exec("COMMIT", "cannot be initialised");
    } catch (...) {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Takes the write lock now rather than at the first write, so a second copy of the game on the
// same file is refused at start-up instead of failing later in the middle of play.
void PreferenceStore::holdWriteLock() {
    exec("BEGIN EXCLUSIVE", "cannot be locked");
    exec("COMMIT", "cannot be locked");
}

int PreferenceStore::queryInt(const char* sql) {
    Statement statement = prepare(sql, "cannot be read");
    if (sqlite3_step(statement.get()) != SQLITE_ROW) fail("cannot be read");
    return sqlite3_column_int(statement.get(), 0);
}

// The file holds the one table the store made and nothing else (another table's columns, a
// trigger or a view could make every later write fail, and the game's progress with it).
void PreferenceStore::checkShape() {
    Statement schema = prepare("SELECT type, name, sql FROM sqlite_schema", "has no preference table of the expected shape");
    int rows = 0;
    bool expected = true;
    int rc;
    while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
        ++rows;
        const auto text = [&](int column) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), column));
            return std::string_view(t ? t : "");
        };
        expected = expected && text(0) == "table" && text(1) == "prefs" && text(2) == kCreateTable;
    }
    if (rc != SQLITE_DONE) fail("cannot be read");
    if (rows != 1 || !expected)
        throw PreferenceStoreError(file_, "has no preference table of the expected shape (it holds other tables, "
                                          "columns or triggers)");
}

void PreferenceStore::loadRows() {
    Statement select = prepare("SELECT key, kind, value FROM prefs", "has no preference table of the expected shape");
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const int kind = sqlite3_column_int(row, 1);
        const int type = sqlite3_column_type(row, 2);

        Value value = UnknownKind{};
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 stored = sqlite3_column_int64(row, 2);
            if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max())
                value = static_cast<int>(stored);
        } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            value = static_cast<float>(sqlite3_column_double(row, 2));
        } else if (kind == static_cast<int>(Kind::Float) && type == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
        } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            value = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
        }
        cache_.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) fail("cannot be read");
}

void PreferenceStore::prepareWrites() {
    upsert_ = prepare(kUpsert, "cannot prepare the write statement");
    deleteOne_ = prepare("DELETE FROM prefs WHERE key = ?1", "cannot prepare the delete statement");
    deleteEvery_ = prepare("DELETE FROM prefs", "cannot prepare the delete statement");
}

PreferenceStore::Statement PreferenceStore::prepare(const char* sql, const char* purpose) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        fail(purpose);
    }
    return Statement(raw);
}

void PreferenceStore::exec(const std::string& sql, const char* purpose) {
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(purpose);
}

// Steps a prepared write and resets it. The reset hands the statement's error to the
// connection, so fail() can still report it.
bool PreferenceStore::runWrite(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

void PreferenceStore::fail(const std::string& what) const {
    const std::string reason = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    const int code = db_ ? (sqlite3_errcode(db_.get()) & 0xff) : SQLITE_NOMEM;
    // While opening, "busy" means someone else holds the file's lock, and a write-ahead file in a
    // read-only folder fails at its first read rather than at sqlite3_open.
    if (opening_ && (code == SQLITE_BUSY || code == SQLITE_LOCKED))
        throw PreferenceStoreError(file_, "is in use by another running copy of the game: " + reason);
    if (opening_ && (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_CANTOPEN))
        throw PreferenceStoreError(file_, "cannot be opened for reading and writing (check the permissions of "
                                          "the file and of its folder): " + reason);
    throw PreferenceStoreError(file_, what + ": " + reason);
}

std::optional<int> PreferenceStore::getInt(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    return std::nullopt;
}

std::optional<float> PreferenceStore::getFloat(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    if (const float* value = std::get_if<float>(&it->second)) return *value;
    return std::nullopt;
}

std::optional<std::string> PreferenceStore::getString(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    return std::nullopt;
}

bool PreferenceStore::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

void PreferenceStore::transaction(const std::function<void()>& writes) {
    if (inTransaction_) {
        writes();
        return;
    }
    Cache before = cache_; // what every value goes back to if the transaction does not complete
    exec("BEGIN IMMEDIATE", "cannot start a transaction");
    inTransaction_ = true;
    try {
        writes();
        exec("COMMIT", "cannot commit a transaction");
    } catch (...) {
        inTransaction_ = false;
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        cache_ = std::move(before);
        throw;
    }
    inTransaction_ = false;
}

void PreferenceStore::setInt(std::string_view key, int value) { put(key, Value(value)); }
void PreferenceStore::setFloat(std::string_view key, float value) { put(key, Value(value)); }
void PreferenceStore::setString(std::string_view key, std::string_view value) {
    put(key, Value(std::in_place_type<std::string>, value));
}

// Everything that can allocate happens before the row is written, and the undo only moves values
// back, so a failed write leaves the cache exactly as it was.
void PreferenceStore::put(std::string_view key, Value value) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.emplace(std::string(key), std::move(value)).first;
        try {
            writeRow(key, it->second);
        } catch (...) {
            cache_.erase(it);
            throw;
        }
        return;
    }
    Value previous = std::move(it->second);
    it->second = std::move(value);
    try {
        writeRow(key, it->second);
    } catch (...) {
        it->second = std::move(previous);
        throw;
    }
}

void PreferenceStore::writeRow(std::string_view key, const Value& value) {
    if (!db_) return;
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_bind_text64(statement, 1, textPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
        sqlite3_bind_text64(statement, 3, textPointer(*s), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (!runWrite(statement)) fail("could not save key " + quoted(key) + ", it keeps its previous value");
}

void PreferenceStore::deleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return;
    if (db_) {
        sqlite3_stmt* statement = deleteOne_.get();
        sqlite3_bind_text64(statement, 1, textPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (!runWrite(statement)) fail("could not delete key " + quoted(key));
    }
    cache_.erase(it);
}

void PreferenceStore::deleteAll() {
    if (db_) {
        if (!runWrite(deleteEvery_.get())) fail("could not delete the stored values");
    }
    cache_.clear();
}

} // namespace engine
