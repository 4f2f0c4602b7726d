#include "packages/docdb/SqliteBackend.h"

#include "packages/docdb/Json.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace packages::docdb {

namespace {

sqlite3_stmt* prepare(sqlite3* db, const std::filesystem::path& file, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // A file whose table is not the store's fails here ("no such column"), named in the message.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error("document store " + file.string() + ": " + sqlite3_errmsg(db));
    return stmt;
}

// One use of a prepared statement: one made for this use is finalized on every path out, a
// kept one is reset and cleared for the next use.
class Statement {
public:
    Statement(sqlite3* db, const std::filesystem::path& file, const char* sql)
        : stmt_(prepare(db, file, sql)), owned_(true) {}
    explicit Statement(sqlite3_stmt* kept) : stmt_(kept), owned_(false) {}
    ~Statement() {
        if (owned_) {
            sqlite3_finalize(stmt_);
        } else {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(stmt_); }
    std::string column(int index) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))) : std::string{};
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool owned_;
};

// A stored document's body; a damaged one is refused naming the file and the document.
Map decodedBody(const std::filesystem::path& file, const std::string& collection, const std::string& id,
                const std::string& body) {
    try {
        return json::decodeObject(body);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("document store " + file.string() + ": " + collection + "/" + id + ": " + e.what());
    }
}

} // namespace

SqliteBackend::SqliteBackend(std::filesystem::path file) : file_(std::move(file)) {}

SqliteBackend::~SqliteBackend() { close(); }

void SqliteBackend::close() {
    for (sqlite3_stmt*& stmt : kept_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

sqlite3_stmt* SqliteBackend::kept(Kept which) {
    static constexpr const char* kSql[] = {
        "SELECT body FROM documents WHERE collection = ?1 AND id = ?2",
        "INSERT INTO documents (collection, id, body) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (collection, id) DO UPDATE SET body = excluded.body",
        "BEGIN IMMEDIATE",
        "COMMIT",
    };
    sqlite3_stmt*& stmt = kept_[static_cast<std::size_t>(which)];
    if (!stmt) stmt = prepare(db_, file_, kSql[static_cast<std::size_t>(which)]);
    return stmt;
}

void SqliteBackend::fail(const std::string& what) const {
    throw std::runtime_error("document store " + file_.string() + ": " + what +
                             (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string{}));
}

void SqliteBackend::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("document store " + file_.string() + ": " + text);
    }
}

void SqliteBackend::open() {
    if (db_) return;
    std::error_code ec;
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = raw ? sqlite3_errmsg(raw) : "out of memory";
        sqlite3_close(raw);
        throw std::runtime_error("document store " + file_.string() + ": cannot open: " + message);
    }
    db_ = raw;
    sqlite3_busy_timeout(db_, 5000);
    // A damaged file is refused rather than used: its lookups can miss rows it holds, so a merge
    // would seem to land and read back as nothing.
    const std::string verdict = [&] {
        Statement s(db_, file_, "PRAGMA quick_check(1)");
        return s.step() == SQLITE_ROW ? s.column(0) : std::string(sqlite3_errmsg(db_));
    }();
    if (verdict != "ok") {
        close();
        throw std::runtime_error("document store " + file_.string() + ": the file is damaged (" + verdict + ")");
    }
    // Several connections opening a new file at once can meet in the journal switch or the
    // table's creation, where SQLite answers "locked" at once instead of waiting (waiting
    // could deadlock): those steps are tried again for a few seconds before giving up.
    for (int attempt = 0;; ++attempt) {
        try {
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=FULL");
            exec("CREATE TABLE IF NOT EXISTS documents ("
                 " collection TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT NULL,"
                 " PRIMARY KEY (collection, id)) WITHOUT ROWID");
            return;
        } catch (...) {
            const int code = sqlite3_errcode(db_) & 0xff;
            if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && attempt < 200) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                continue;
            }
            close();
            throw;
        }
    }
}

void SqliteBackend::check() { open(); }

std::optional<Map> SqliteBackend::get(const std::string& collection, const std::string& id) {
    open();
    Statement s(kept(Kept::Get));
    s.bind(1, collection);
    s.bind(2, id);
    const int rc = s.step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) fail("cannot read " + collection + "/" + id);
    return decodedBody(file_, collection, id, s.column(0));
}

void SqliteBackend::write(const std::string& collection, const std::string& id, const Map& document) {
    Statement s(kept(Kept::Write));
    s.bind(1, collection);
    s.bind(2, id);
    s.bind(3, json::encode(document));
    if (s.step() != SQLITE_DONE) fail("cannot write " + collection + "/" + id);
}

void SqliteBackend::set(const std::string& collection, const std::string& id, const Map& data, bool merge) {
    open();
    if (!merge) {
        write(collection, id, resolved(data));
        return;
    }
    // The read, the merge and the write in one transaction: an increment never loses a count.
    transaction([&] {
        Map document = get(collection, id).value_or(Map{});
        mergeInto(document, data);
        write(collection, id, document);
    });
}

std::vector<std::pair<std::string, Map>> SqliteBackend::list(const std::string& collection) {
    open();
    Statement s(db_, file_, "SELECT id, body FROM documents WHERE collection = ?1 ORDER BY id");
    s.bind(1, collection);
    std::vector<std::pair<std::string, Map>> out;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        std::string id = s.column(0);
        Map document = decodedBody(file_, collection, id, s.column(1));
        out.emplace_back(std::move(id), std::move(document));
    }
    if (rc != SQLITE_DONE) fail("cannot read the collection " + collection);
    return out;
}

std::vector<std::string> SqliteBackend::collections() {
    open();
    Statement s(db_, file_, "SELECT DISTINCT collection FROM documents ORDER BY collection");
    std::vector<std::string> out;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) out.push_back(s.column(0));
    if (rc != SQLITE_DONE) fail("cannot list the collections");
    return out;
}

void SqliteBackend::transaction(const std::function<void()>& body) {
    open();
    if (inTransaction_) { // nested in an outer transaction: already atomic
        body();
        return;
    }
    if (Statement(kept(Kept::Begin)).step() != SQLITE_DONE) fail("cannot begin a transaction");
    inTransaction_ = true;
    try {
        body();
        if (Statement(kept(Kept::Commit)).step() != SQLITE_DONE) fail("cannot commit");
        inTransaction_ = false;
    } catch (...) {
        inTransaction_ = false;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace packages::docdb
