// The player's settings file (settings.yaml in the config folder): read whatever it holds, and
// what the game writes back from it reads again to the same settings.
#include "fuzz/FuzzSupport.h"

#include "game/settings/PlayerSettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::registerTypesOnce();
    const auto loaded = game::PlayerSettingsFile::parse(fuzz::text(data, size), "settings.yaml");
    // Every problem says where it is; only a file over the size limit has no line to name.
    for (const auto& problem : loaded.problems)
        if (problem.line <= 0 && size <= (1u << 20)) __builtin_trap();
    const auto again = game::PlayerSettingsFile::parse(game::PlayerSettingsFile::text(loaded.settings), "settings.yaml");
    if (!again.problems.empty() || !(again.settings == loaded.settings)) __builtin_trap(); // the round trip lost something
    return 0;
}
