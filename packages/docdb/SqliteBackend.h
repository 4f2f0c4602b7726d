#pragma once

#include "packages/docdb/Backend.h"

#include <array>
#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace packages::docdb {

// Documents in one SQLite file (write-ahead journal, synchronous=FULL), each as JSON text; a
// merge reads, merges and writes inside one immediate transaction, so increments are atomic
// against every other connection to the file.
class SqliteBackend final : public Backend {
public:
    explicit SqliteBackend(std::filesystem::path file);
    ~SqliteBackend() override;

    void check() override;
    std::optional<Map> get(const std::string& collection, const std::string& id) override;
    void set(const std::string& collection, const std::string& id, const Map& data, bool merge) override;
    void transaction(const std::function<void()>& body) override;
    std::vector<std::pair<std::string, Map>> list(const std::string& collection) override;
    std::vector<std::string> collections() override;

    const std::filesystem::path& file() const { return file_; }

private:
    // The statements every call uses, prepared once per connection.
    enum class Kept { Get, Write, Begin, Commit, Count };
    sqlite3_stmt* kept(Kept which);
    void open();
    void close();
    void exec(const char* sql);
    void write(const std::string& collection, const std::string& id, const Map& document);
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Kept::Count)> kept_{};
    bool inTransaction_ = false;
};

} // namespace packages::docdb
