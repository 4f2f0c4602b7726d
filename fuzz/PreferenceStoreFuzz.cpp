// The player's preference file (prefs.sqlite in the data folder): any bytes in its place open as
// the store or are refused with a reason naming the file, and a refused file is left as it was.
#include "fuzz/FuzzSupport.h"

#include "engine/prefs/PreferenceStore.h"

#include <iterator>
#include <memory>
#include <string>

namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::scratchFolder() / "prefs.sqlite";
    for (const char* extra : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + extra);
    fuzz::writeFile(file, fuzz::text(data, size));
    std::unique_ptr<engine::PreferenceStore> store;
    try {
        store = engine::PreferenceStore::open(file);
    } catch (const engine::PreferenceStoreError& e) {
        if (std::string_view(e.what()).find(file.string()) == std::string_view::npos) __builtin_trap();
        if (contents(file) != fuzz::text(data, size)) __builtin_trap(); // a refused file was changed
        return 0;
    }
    // A store that opens reads and writes: it never takes a file its writes would fail on.
    try {
        (void)store->getString("fuzz");
        store->setInt("fuzz.count", 1);
        store->setString("fuzz.name", "Ridge");
        store->deleteKey("fuzz.name");
        if (store->getInt("fuzz.count") != 1 || store->hasKey("fuzz.name")) __builtin_trap();
    } catch (const engine::PreferenceStoreError&) {
        __builtin_trap();
    }
    return 0;
}
