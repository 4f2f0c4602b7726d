// The embedded document store's file (analytics.sqlite in the data folder): whatever bytes it
// holds, the store reads its collections and documents and takes a merge, or refuses with a
// message naming the file.
#include "fuzz/FuzzSupport.h"

#include "packages/docdb/SqliteBackend.h"

#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace packages::docdb;
    const std::filesystem::path file = fuzz::scratchFolder() / "analytics.sqlite";
    for (const char* extra : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + extra);
    fuzz::writeFile(file, fuzz::text(data, size));
    try {
        SqliteBackend store(file);
        store.check();
        int documents = 0;
        for (const std::string& collection : store.collections())
            for (const auto& entry : store.list(collection))
                if (++documents > 64) break;
        store.set("fuzz", "day", Map{{"runs", Value(std::int64_t{1})}}, true);
        const auto back = store.get("fuzz", "day");
        if (!back || back->count("runs") != 1) __builtin_trap(); // a merge that did not land
    } catch (const std::exception& e) {
        if (std::string_view(e.what()).find(file.string()) == std::string_view::npos) __builtin_trap();
    }
    return 0;
}
