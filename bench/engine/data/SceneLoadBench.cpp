// A generated scene of 1,000 or 10,000 objects loaded until it is live in a world, beside yaml-cpp
// parsing the same file alone, in one loop (goal: at most 0.45 of that parse); and the heap the
// live scene holds beside the same objects made in code (goal: within 1.5 times).
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/YamlDocument.h"
#include "engine/log/Console.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <yaml-cpp/yaml.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

class Crate : public engine::Behaviour {
public:
    float mass = 1;
    int hits = 0;
    std::string label;
    engine::Ref<engine::Transform> anchor;
    static void describe(engine::TypeBuilder<Crate>& t) {
        t.field("mass", &Crate::mass).field("hits", &Crate::hits).field("label", &Crate::label).field("anchor", &Crate::anchor);
    }
};

std::filesystem::path generate(int objects) {
    const auto dir = std::filesystem::temp_directory_path() / "ridgeline-bench-scenes";
    std::filesystem::create_directories(dir);
    const auto file = dir / ("Generated" + std::to_string(objects) + ".yaml");
    std::ofstream out(file);
    out << "objects:\n  - name: Anchor\n";
    // Groups of ten children keep the tree shallow and realistic.
    for (int g = 0; g < objects / 10; ++g) {
        out << "  - name: Group" << g << "\n    transform: { position: [" << g << ", 0, 0] }\n    children:\n";
        for (int i = 0; i < 9; ++i)
            out << "      - name: Crate" << i << "\n        transform: { position: [0, " << i
                << ", 0], rotation: [0, 45, 0] }\n        components:\n          - type: Crate\n            mass: 2.5\n"
                   "            label: box\n            anchor: /Anchor\n";
    }
    return file;
}

// The same objects as the generated file, made in code.
void buildInCode(engine::Scene& scene, int objects) {
    engine::Transform& anchor = scene.createRoot("Anchor").transform();
    for (int g = 0; g < objects / 10; ++g) {
        engine::SceneObject& group = scene.createRoot("Group" + std::to_string(g));
        group.transform().setLocalPosition({static_cast<float>(g), 0, 0});
        for (int i = 0; i < 9; ++i) {
            engine::SceneObject& crate = group.createChild("Crate" + std::to_string(i));
            crate.transform().setLocalPosition({0, static_cast<float>(i), 0});
            crate.transform().setLocalRotation(engine::Quaternion::euler(0, 45, 0));
            Crate& c = crate.addComponent<Crate>();
            c.mass = 2.5f;
            c.label = "box";
            c.anchor = engine::Ref<engine::Transform>(&anchor);
        }
    }
}

struct LoadWorld {
    explicit LoadWorld(int objects) : file(generate(objects)), db(file.parent_path()) {
        engine::Console::setStderrEnabled(false);
        engine::TypeRegistry::instance().add<Crate>();
        world.registerScene("Empty", [](engine::Scene&) {});
        world.registerScene("Code", [objects](engine::Scene& s) { buildInCode(s, objects); });
        empty();
    }
    // Loads the file and runs the frame that makes it live; false when it did not load.
    bool loadLive() {
        std::vector<engine::LoadError> errors;
        auto scene = engine::SceneLoader(db).loadFile(file, errors);
        if (!scene) return false;
        world.loadScene(std::move(scene));
        world.step(1.0f / 60.0f);
        return true;
    }
    void empty() {
        world.loadScene("Empty");
        world.step(1.0f / 60.0f);
    }
    std::filesystem::path file;
    engine::AssetDatabase db;
    engine::World world;
};

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_LoadSceneLive_VsYamlCppParse(benchmark::State& state) {
    LoadWorld w(static_cast<int>(state.range(0)));
    double load = 0, parse = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        YAML::Node node = YAML::LoadFile(w.file.string());
        benchmark::DoNotOptimize(node);
        const auto t1 = std::chrono::steady_clock::now();
        if (!w.loadLive()) state.SkipWithError("scene did not load");
        const auto t2 = std::chrono::steady_clock::now();
        parse += seconds(t0, t1);
        load += seconds(t1, t2);
        state.PauseTiming();
        node = YAML::Node();
        w.empty();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["live_ms"] = load / n * 1e3;
    state.counters["yamlcpp_parse_ms"] = parse / n * 1e3;
    state.counters["live/parse"] = load / parse; // goal: <= 0.45
}
BENCHMARK(BM_LoadSceneLive_VsYamlCppParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Our document alone (what the loader's parse costs of the above).
void BM_ParseDocumentOnly(benchmark::State& state) {
    const auto file = generate(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::LoadContext ctx(file.string());
        const engine::YamlDocument doc = engine::YamlDocument::load(file, ctx);
        if (!doc.ok()) state.SkipWithError("document did not parse");
        bytes = doc.memoryUsed();
    }
    state.counters["document_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_ParseDocumentOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The heap a live scene holds after loading, beside the same objects made in code (each measured
// from an empty world, after the frame that made it live).
void BM_LiveSceneHeap_LoadedVsCode(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    LoadWorld w(objects);
    if (!w.loadLive()) return state.SkipWithError("scene did not load"); // warm the caches once
    w.empty();
    double loaded = 0, code = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        if (!w.loadLive()) state.SkipWithError("scene did not load");
        loaded = static_cast<double>(heapInUse() - before);
        w.empty();
        const std::size_t base = heapInUse();
        w.world.loadScene("Code");
        w.world.step(1.0f / 60.0f);
        code = static_cast<double>(heapInUse() - base);
        w.empty();
    }
    state.counters["loaded_MB"] = loaded / 1e6;
    state.counters["code_MB"] = code / 1e6;
    state.counters["loaded/code"] = loaded / code; // goal: <= 1.5
}
BENCHMARK(BM_LiveSceneHeap_LoadedVsCode)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ParseYamlOnly(benchmark::State& state) {
    const auto file = generate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        YAML::Node node = YAML::LoadFile(file.string());
        benchmark::DoNotOptimize(node);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseYamlOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
