#pragma once

// The command line every content generator under tools/ shares:
//
//   GENERATOR FOLDER            write the generated files into FOLDER (only those whose bytes changed)
//   GENERATOR --check FOLDER    exit 1 if any file in FOLDER is missing or differs from what it makes
//
// `files` gives each file's name (which may lead into subfolders of FOLDER) and bytes; `source`
// names the generator in messages.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tools {

using GeneratedFile = std::pair<std::string, std::vector<std::uint8_t>>;

inline int writeGeneratedFiles(int argc, char** argv, const char* source, const std::vector<GeneratedFile>& files) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--check] FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[argc - 1];
    std::filesystem::create_directories(folder);
    int problems = 0;
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path file = folder / name;
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.is_open() && old == bytes) continue;
        if (check) {
            std::fprintf(stderr, "%s: differs from what %s makes\n", file.string().c_str(), source);
            ++problems;
            continue;
        }
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        std::printf("wrote %s\n", file.string().c_str());
    }
    return problems ? 1 : 0;
}

} // namespace tools
