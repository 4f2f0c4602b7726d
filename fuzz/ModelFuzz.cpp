// A model (models/*.gltf, *.glb): any bytes are read whole or refused with a reason, and a read
// model's node tree makes an object template that parses.
#include "fuzz/FuzzSupport.h"

#include "engine/data/YamlDocument.h"
#include "engine/render/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto model = engine::Model::fromMemory(data, size, error);
    if (!model) {
        if (error.empty()) __builtin_trap(); // refused without a reason
        return 0;
    }
    for (const auto& mesh : model->meshes())
        for (const auto& s : mesh.submeshes)
            for (std::uint32_t i : s.indices)
                if (i >= s.vertices.size()) __builtin_trap();
    engine::LoadContext ctx("models/Fuzz.gltf");
    const std::string text = model->templateText("Fuzz", [](const std::string&) { return std::string(); });
    const engine::YamlDocument doc = engine::YamlDocument::parse(text, ctx);
    if (!doc.ok()) __builtin_trap(); // the template text must always parse
    return 0;
}
