// Loading a shipped picture and a shipped model, against their floors: the same file read and
// handed to the decoder (stb_image) or the parser (tinygltf) alone. What the engine adds is the
// checks (kind, size, end marker; every accessor against its buffer), the pixel copy and the
// conversion into this world's axes.
#include <benchmark/benchmark.h>

#include "engine/render/Model.h"
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <tiny_gltf.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::filesystem::path assets = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets";

std::vector<unsigned char> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TextureLoad(benchmark::State& state) {
    const auto file = assets / "textures/Ground.png";
    for (auto _ : state) {
        std::string error;
        auto t = engine::Texture::fromFile(file, true, error);
        if (!t) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(TextureLoad)->Unit(benchmark::kMicrosecond);

void TextureDecoderAlone(benchmark::State& state) {
    const auto file = assets / "textures/Ground.png";
    for (auto _ : state) {
        const std::vector<unsigned char> bytes = readAll(file);
        int w = 0, h = 0, c = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &c, 4);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}
BENCHMARK(TextureDecoderAlone)->Unit(benchmark::kMicrosecond);

void ModelLoad(benchmark::State& state) {
    const auto file = assets / "models/Jeep.gltf";
    for (auto _ : state) {
        std::string error;
        auto m = engine::Model::fromFile(file, error);
        if (!m) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(ModelLoad)->Unit(benchmark::kMicrosecond);

void ModelParserAlone(benchmark::State& state) {
    const auto file = assets / "models/Jeep.gltf";
    for (auto _ : state) {
        const std::vector<unsigned char> bytes = readAll(file);
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string err, warn;
        loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<unsigned>(bytes.size()), "");
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(ModelParserAlone)->Unit(benchmark::kMicrosecond);

} // namespace
