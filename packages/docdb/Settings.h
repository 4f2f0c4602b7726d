#pragma once

#include "packages/docdb/Backend.h"

#include <filesystem>
#include <memory>
#include <string>

namespace packages::docdb {

inline constexpr const char* kUrlVariable = "RIDGELINE_DOCDB_URL";
inline constexpr const char* kConfigFileName = "ridgeline.conf";
inline constexpr const char* kEmbeddedFileName = "analytics.sqlite";

// Which store the game's counters go to. The embedded one (one SQLite file in the data folder)
// unless a server is named by RIDGELINE_DOCDB_URL or by a "docdb.url = ..." line in the data
// folder's ridgeline.conf. A server address may carry a password: it is never logged, and a
// config file that holds one must be readable by its owner alone.
struct Settings {
    enum class Kind { None, Embedded, Server };
    Kind kind = Kind::None;
    std::filesystem::path file; // the embedded store
    std::string url;            // the server's address (a secret: never in a message)
    std::string problem;        // why the configured store cannot be used; empty when it can

    static Settings embedded(std::filesystem::path file);
    static Settings server(std::string url);
    // From the environment, then the data folder's config file, then the embedded default.
    static Settings resolve(const std::filesystem::path& dataDirectory);

    // For messages: which store, without credentials.
    std::string description() const;
    // A new connection to the store (made and used on the client's worker thread).
    std::unique_ptr<Backend> makeBackend() const;
};

} // namespace packages::docdb
