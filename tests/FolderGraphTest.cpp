// The folders inside each layer form a one-way graph: following `#include "layer/folder/..."` lines from
// folder to folder never comes back. (The order between layers is the compiler's job: see the layers.*
// tests.) The order itself is written down in docs/architecture.md.

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// folder -> folder it includes -> one file that does it (for the message)
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

// The folder of a source file below the layer folder; files at the layer's top (Register.cpp) are the
// layer's own node, "(top)".
std::string folderOf(const fs::path& relative) {
    auto it = relative.begin();
    return std::next(it) == relative.end() ? "(top)" : it->string();
}

FolderGraph readFolderGraph(const fs::path& layerFolder, const std::string& layer) {
    const std::regex include("^\\s*#\\s*include\\s*\"" + layer + "/([A-Za-z0-9_]+)/");
    FolderGraph graph;
    for (const auto& entry : fs::recursive_directory_iterator(layerFolder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string from = folderOf(fs::relative(entry.path(), layerFolder));
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line))
            if (std::regex_search(line, match, include) && match[1] != from)
                graph[from].try_emplace(match[1], fs::relative(entry.path(), layerFolder.parent_path()).string());
    }
    return graph;
}

// A cycle as one "from -> to (a file that includes it)" step per edge, or nothing when the graph is one-way.
std::optional<std::string> findCycle(const FolderGraph& graph) {
    std::map<std::string, int> state; // 1 on the current path, 2 done
    std::vector<std::string> path;
    std::optional<std::string> found;
    auto visit = [&](auto&& self, const std::string& node) -> void {
        state[node] = 1;
        path.push_back(node);
        if (auto edges = graph.find(node); edges != graph.end())
            for (const auto& [next, file] : edges->second) {
                if (found) break;
                if (state[next] == 1) {
                    std::string text;
                    auto start = std::find(path.begin(), path.end(), next);
                    for (auto at = start; at != path.end(); ++at) {
                        const auto after = std::next(at) == path.end() ? next : *std::next(at);
                        text += *at + " -> " + after + " (" + graph.at(*at).at(after) + ")  ";
                    }
                    found = text;
                } else if (state[next] == 0) {
                    self(self, next);
                }
            }
        path.pop_back();
        state[node] = 2;
    };
    for (const auto& [node, edges] : graph)
        if (!found && state[node] == 0) visit(visit, node);
    return found;
}

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

} // namespace

TEST(FolderGraph, EachLayersFoldersIncludeOneAnotherOneWay) {
    for (const std::string layer : {"engine", "packages", "game", "app"}) {
        const auto cycle = findCycle(readFolderGraph(fs::path(RIDGELINE_SOURCE_DIR) / layer, layer));
        EXPECT_FALSE(cycle) << layer << ": " << *cycle;
    }
}

TEST(FolderGraph, FindsACycleThroughThreeFoldersAndNamesTheFiles) {
    TempDirectory dir;
    writeFile(dir / "engine/a/A.h", "#include \"engine/b/B.h\"\n");
    writeFile(dir / "engine/b/B.cpp", "#include \"engine/b/B.h\"\n#include \"engine/c/C.h\"\n");
    writeFile(dir / "engine/c/C.h", "  #  include \"engine/a/A.h\"\n");
    writeFile(dir / "engine/d/D.h", "#include \"engine/a/A.h\"\n// #include \"engine/d/D.h\"\n");
    const auto cycle = findCycle(readFolderGraph(dir / "engine", "engine"));
    ASSERT_TRUE(cycle);
    EXPECT_EQ(*cycle, "a -> b (engine/a/A.h)  b -> c (engine/b/B.cpp)  c -> a (engine/c/C.h)  ");

    writeFile(dir / "engine/c/C.h", "#include \"engine/core/Object.h\"\n");
    EXPECT_FALSE(findCycle(readFolderGraph(dir / "engine", "engine")));
}
