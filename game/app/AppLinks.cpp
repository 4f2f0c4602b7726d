/*
 * Loads the build's links at the first request and keeps them in one process-wide slot, so later
 * calls return the same object until the cache is reset.
 */
#include "game/app/AppLinks.h"

#include "engine/data/Reflection.h"
#include "engine/data/AssetDatabase.h"
#include "engine/log/Console.h"

namespace game {

namespace {

// Never destroyed: links released during exit would outlive the engine's object table.
std::shared_ptr<const AppLinks>& cached() {
    static auto* links = new std::shared_ptr<const AppLinks>();
    return *links;
}

} // namespace

void AppLinks::describe(engine::TypeBuilder<AppLinks>& t) {
    t.field("moreAppsLink", &AppLinks::moreAppsLink)
        .field("privacyPolicyLink", &AppLinks::privacyPolicyLink)
        .field("storePageLink", &AppLinks::storePageLink)
        .field("packageIdentifier", &AppLinks::packageIdentifier);
}

const AppLinks& AppLinks::Instance() {
    std::shared_ptr<const AppLinks>& links = cached();
    if (links) return *links;
    if (engine::AssetDatabase* db = engine::AssetDatabase::current()) links = db->load<AppLinks>(assetPath);
    // Reached with no current asset database as well as with no asset. The empty object is cached
    // too, so the error is logged once and loading is not tried again before resetCache().
    if (!links) {
        engine::Console::error(std::string("The build's links are missing: ") + assetPath);
        links = std::make_shared<AppLinks>();
    }
    return *links;
}

// References obtained from Instance() earlier must not be used after this.
void AppLinks::resetCache() { cached().reset(); }

} // namespace game
