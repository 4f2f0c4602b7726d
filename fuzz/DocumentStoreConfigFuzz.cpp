// The data folder's ridgeline.conf, which may name the document store: whatever it holds gives
// the embedded store or a server, or a problem naming the file and line; a password in the
// address is never in a message.
#include "fuzz/FuzzSupport.h"

#include "packages/docdb/Settings.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using packages::docdb::Settings;
    static const bool unset = [] { return ::unsetenv(packages::docdb::kUrlVariable) == 0; }();
    (void)unset;
    const std::filesystem::path folder = fuzz::scratchFolder();
    fuzz::writeFile(folder / packages::docdb::kConfigFileName, fuzz::text(data, size));
    const Settings settings = Settings::resolve(folder);
    if (settings.kind == Settings::Kind::None) __builtin_trap();
    if (settings.kind == Settings::Kind::Server && settings.description() != "PostgreSQL document store")
        __builtin_trap(); // the server's address, which may hold a password, is never in a message
    if (!settings.problem.empty()) {
        if (!settings.url.empty()) __builtin_trap(); // an address that cannot be used is not kept
        // "<file>:<line>: " and then a text of the game's own: nothing of the file is repeated.
        const std::string where = (folder / packages::docdb::kConfigFileName).string() + ":";
        if (!settings.problem.starts_with(where)) __builtin_trap();
        const std::size_t colon = settings.problem.find(": ", where.size());
        if (colon == std::string::npos || colon == where.size() ||
            settings.problem.find_first_not_of("0123456789", where.size()) != colon)
            __builtin_trap();
        const std::string_view why = std::string_view(settings.problem).substr(colon + 2);
        if (!why.starts_with("the document store's address must start with") &&
            !why.starts_with("docdb.url holds a password but the file can be read by other users"))
            __builtin_trap();
    }
    return 0;
}
