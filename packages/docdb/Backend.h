#pragma once

#include "packages/docdb/Value.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace packages::docdb {

// Where documents are kept. Used from the client's worker thread only; every call either
// completes or throws std::exception with a message fit for the log (never a credential).
class Backend {
public:
    virtual ~Backend() = default;

    // Proves the store is reachable and its tables exist (creating them when they do not).
    virtual void check() = 0;
    virtual std::optional<Map> get(const std::string& collection, const std::string& id) = 0;
    // Merge: `data` merged into the document (created when missing). Replace: the document
    // becomes `data`. Increments are applied by the store, atomically, in either case.
    virtual void set(const std::string& collection, const std::string& id, const Map& data, bool merge) = 0;
    // Runs `body`, whose gets and sets see and make one atomic change: no other writer's change
    // to the documents it reads lands between its read and its write. `body` may run more than
    // once when the store asks for a retry.
    virtual void transaction(const std::function<void()>& body) = 0;
    // Every document of a collection, by id; and the names of the collections that hold any.
    virtual std::vector<std::pair<std::string, Map>> list(const std::string& collection) = 0;
    virtual std::vector<std::string> collections() = 0;
};

} // namespace packages::docdb
