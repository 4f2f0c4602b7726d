/*
 * Keeps the settings and a weak reference to the current App behind one mutex, so callers share an
 * App while somebody holds it and the next request after that builds another.
 */
#include "packages/docdb/App.h"

#include <mutex>

namespace packages::docdb {

namespace {

std::mutex& appMutex() {
    static std::mutex m;
    return m;
}
Settings& configured() {
    static Settings s;
    return s;
}
std::weak_ptr<App>& shared() {
    static std::weak_ptr<App> app;
    return app;
}

} // namespace

void App::configure(Settings settings) {
    std::lock_guard lock(appMutex());
    configured() = std::move(settings);
    // Existing holders keep their App; the next defaultInstance call builds one from the new
    // settings.
    shared().reset();
}

Settings App::settings() {
    std::lock_guard lock(appMutex());
    return configured();
}

std::shared_ptr<App> App::defaultInstance(Poster post) {
    std::lock_guard lock(appMutex());
    // A live App keeps its first poster; `post` is then unused.
    if (auto app = shared().lock()) return app;
    Settings s = configured();
    auto app = std::shared_ptr<App>(new App(Database::create([s] { return s.makeBackend(); }, std::move(post))));
    shared() = app;
    return app;
}

Task<DependencyStatus> App::checkAndFixDependencies() {
    return database_->run<DependencyStatus>([](Backend&) { return DependencyStatus::Available; });
}

} // namespace packages::docdb
