// An object template built into a detached subtree, as an instance would be.
#include "fuzz/FuzzSupport.h"

#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/SceneObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AssetDatabase& db = fuzz::shippedAssets();
    engine::LoadContext ctx("templates/Fuzz.yaml", &db);
    const engine::YamlDocument doc = engine::YamlDocument::parse(fuzz::text(data, size), ctx);
    // Text that does not parse is an ordinary refusal; only a parsed document reaches the builder.
    if (!doc.ok()) return 0;
    const engine::ObjectTemplate tmpl("templates/Fuzz.yaml", doc.root());
    std::vector<engine::LoadError> errors;
    auto root = engine::SceneLoader(db).buildTemplate(tmpl, errors);
    // Parse errors went to ctx, so this list holds just what the build reported, and it must be
    // empty exactly when a root came back.
    if (!root == errors.empty()) __builtin_trap();
    return 0;
}
