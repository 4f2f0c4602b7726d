// Loading a generated scene beside yaml-cpp parsing the same file alone.
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>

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

void BM_LoadScene(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    engine::TypeRegistry::instance().add<Crate>();
    const auto file = generate(static_cast<int>(state.range(0)));
    engine::AssetDatabase db(file.parent_path());
    for (auto _ : state) {
        db.clearCache();
        std::vector<engine::LoadError> errors;
        auto scene = engine::SceneLoader(db).loadFile(file, errors);
        if (!scene) state.SkipWithError("scene did not load");
        benchmark::DoNotOptimize(scene);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
