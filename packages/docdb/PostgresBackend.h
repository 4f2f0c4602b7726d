#pragma once

#include "packages/docdb/Backend.h"

#include <memory>
#include <string>

namespace pqxx {
class transaction_base;
} // namespace pqxx

namespace packages::docdb {

// Documents in a PostgreSQL table as jsonb. A merge (with its increments) is one statement, an
// insert that on conflict applies the patch to the stored document under the row's lock, so
// any number of devices can count into one database. Every value is bound; the address may
// carry a password and never appears in a message.
class PostgresBackend final : public Backend {
public:
    explicit PostgresBackend(std::string url);
    ~PostgresBackend() override;

    void check() override;
    std::optional<Map> get(const std::string& collection, const std::string& id) override;
    void set(const std::string& collection, const std::string& id, const Map& data, bool merge) override;
    void transaction(const std::function<void()>& body) override;
    std::vector<std::pair<std::string, Map>> list(const std::string& collection) override;
    std::vector<std::string> collections() override;

    // The patch without its increments, and the increments as [[path...], amount] pairs: the
    // form the merge statement binds (public for the tests).
    static std::pair<std::string, std::string> splitIncrements(const Map& data);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace packages::docdb
