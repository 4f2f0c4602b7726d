// A data asset read through the asset database from a folder of its own: the first byte picks
// the kind (a described record under data/, an audio clip, a material), the rest is the file.
#include "fuzz/FuzzSupport.h"

#include "engine/data/DataAsset.h"

namespace {

struct Kind {
    const char* path;
    const char* folder;
};
constexpr Kind kinds[] = {{"data/Fuzz.yaml", "data"}, {"audio/Fuzz.yaml", "audio"}, {"materials/Fuzz.yaml", "materials"}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::registerTypesOnce();
    if (size == 0) return 0;
    static engine::AssetDatabase db(fuzz::scratchFolder());
    engine::AssetDatabase::setCurrent(&db);
    const Kind& kind = kinds[data[0] % std::size(kinds)];
    fuzz::writeFile(db.root() / kind.path, fuzz::text(data + 1, size - 1));
    db.clearCache();
    const std::type_info* type = engine::AssetDatabase::kindOfFolder(kind.folder);
    engine::LoadContext ctx(kind.path, &db);
    auto asset = db.load(kind.path, type ? *type : typeid(engine::DataAsset), ctx);
    if (!asset == ctx.ok()) __builtin_trap(); // an asset comes back exactly when nothing was wrong
    return 0;
}
