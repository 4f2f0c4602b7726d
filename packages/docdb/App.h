#pragma once

#include "packages/docdb/Database.h"
#include "packages/docdb/Settings.h"

#include <memory>

namespace packages::docdb {

enum class DependencyStatus { Available, Unavailable };

// The game's default database app: which store it uses (set once at start-up) and its client.
class App {
public:
    // At start-up, before any scene: where the counters go.
    static void configure(Settings settings);
    static Settings settings();

    // The default app, sharing one client while anybody holds it; its continuations go to `post`.
    static std::shared_ptr<App> defaultInstance(Poster post);

    // Opens the store on the worker thread; the outcome says whether it can be used.
    Task<DependencyStatus> checkAndFixDependencies();
    // The database instance of this app.
    const std::shared_ptr<Database>& database() const { return database_; }

private:
    explicit App(std::shared_ptr<Database> database) : database_(std::move(database)) {}
    std::shared_ptr<Database> database_;
};

} // namespace packages::docdb
