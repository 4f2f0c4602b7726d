// An input-action asset (input/*.yaml).
#include "fuzz/FuzzSupport.h"

#include "engine/data/YamlDocument.h"
#include "engine/input/InputActionAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::registerTypesOnce();
    engine::LoadContext ctx("input/Fuzz.yaml");
    const engine::YamlDocument doc = engine::YamlDocument::parse(fuzz::text(data, size), ctx);
    if (!doc.ok()) return 0;
    auto asset = engine::InputActionAsset::read(doc.root(), ctx);
    // The test is one-sided: an asset that comes back together with errors in ctx passes, and only
    // a null one with ctx still ok traps.
    if (!asset && ctx.ok()) __builtin_trap(); // refused without a reason
    return 0;
}
