#pragma once

// Shared set-up of the fuzz targets. A target is one file fuzz/<Name>Fuzz.cpp defining
//
//     extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
//
// which feeds the bytes to one loader and returns 0. Its committed inputs live in
// fuzz/corpus/<Name>/ (seeds) and fuzz/regressions/<Name>/ (every input that once failed);
// ctest runs the target over both, scripts/fuzz <Name> MINUTES runs a campaign.

#include "app/Game.h"
#include "engine/data/AssetDatabase.h"
#include "engine/log/Console.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Every described type registered once, the console quiet (loaders report to it).
inline void registerTypesOnce() {
    static const bool done = [] {
        engine::Console::setStderrEnabled(false);
        app::registerAllTypes();
        return true;
    }();
    (void)done;
}

// The shipped asset folder, read-only: references from fuzzed files resolve against real assets.
inline engine::AssetDatabase& shippedAssets() {
    static engine::AssetDatabase db = [] {
        registerTypesOnce();
        return engine::AssetDatabase(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets");
    }();
    engine::AssetDatabase::setCurrent(&db);
    return db;
}

// A scratch asset folder of this process, for targets that load a file of their own.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("ridgeline-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace fuzz
