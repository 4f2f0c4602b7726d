#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A preference file that cannot be used, or a write that did not reach the disk. The message
// names the file and what is wrong with it; file() gives the path on its own.
class PreferenceStoreError : public std::runtime_error {
public:
    PreferenceStoreError(const std::filesystem::path& file, const std::string& problem);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// The persistent string-keyed store of integers, floats and strings that holds the app's whole
// saved state. It is one SQLite file with one table (key, kind, value).
//
// Every write is committed before the call returns (write-ahead journal, synchronous=FULL), so a
// crash, a kill or a power cut loses nothing that was written before it. Reads are served from an
// in-memory copy of the table. The store holds the file's lock while it is open: a second store
// (or a second copy of the game) on the same file is refused rather than left to overwrite it.
//
// A key holds one kind of value at a time; reading it as another kind gives nullopt, while
// hasKey() is true whatever the kind. Main thread only.
class PreferenceStore {
public:
    // Opens the store in `file`, creating its folder and the file when they are missing (an empty
    // file counts as a new store). Throws PreferenceStoreError when the file cannot be used: not a
    // database, damaged, written by another application, unreadable, read-only, a directory, or a
    // folder that cannot be created. Such a file is left exactly as it was.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);

    // A store that lives only in memory, for runs and tests that must not touch the disk.
    // Its file() is empty and its writes cannot fail.
    static std::unique_ptr<PreferenceStore> inMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::optional<int> getInt(std::string_view key) const;
    std::optional<float> getFloat(std::string_view key) const;
    std::optional<std::string> getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    // Each write is on disk when it returns. A write that fails throws PreferenceStoreError and
    // leaves both the file and the values read back unchanged.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();
    // Runs `writes` as one transaction: the writes it makes are on disk together when it returns,
    // or, when one fails or `writes` throws, none of them is and every value reads as before (the
    // exception goes on to the caller). A transaction inside another joins it.
    void transaction(const std::function<void()>& writes);

    const std::filesystem::path& file() const { return file_; }

private:
    // A row of a kind this build does not read: present for hasKey(), absent for the typed reads.
    struct UnknownKind {};
    using Value = std::variant<UnknownKind, int, float, std::string>;

    // Lets find() take a std::string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    struct DatabaseCloser { void operator()(sqlite3* db) const; };
    struct StatementFinalizer { void operator()(sqlite3_stmt* statement) const; };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    explicit PreferenceStore(std::filesystem::path file);

    void connect();
    void checkUsable();
    bool checkOwnership();
    void setWriteThrough();
    void createSchema();
    void holdWriteLock();
    void checkShape();
    void loadRows();
    void prepareWrites();
    int queryInt(const char* sql);
    Statement prepare(const char* sql, const char* purpose);
    void exec(const std::string& sql, const char* purpose);
    bool runWrite(sqlite3_stmt* statement);

    void put(std::string_view key, Value value);
    void writeRow(std::string_view key, const Value& value);
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, DatabaseCloser> db_;  // null for an in-memory store
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteEvery_;
    Cache cache_;
    bool inTransaction_ = false;
    bool opening_ = true;
};

} // namespace engine
