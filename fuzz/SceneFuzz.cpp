// A scene file read against the shipped assets (templates, data assets and every registered type).
#include "fuzz/FuzzSupport.h"

#include "engine/data/SceneLoader.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AssetDatabase& db = fuzz::shippedAssets();
    std::vector<engine::LoadError> errors;
    auto scene = engine::SceneLoader(db).loadText(fuzz::text(data, size), "scenes/Fuzz.yaml", errors);
    if (!scene == errors.empty()) __builtin_trap(); // a scene loads exactly when nothing was wrong
    return 0;
}
