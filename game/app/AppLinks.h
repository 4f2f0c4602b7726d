#pragma once

#include "engine/data/Describe.h"

#include <string>

namespace game {

// The outward addresses of the build (data/AppLinks.yaml): the maker's developer page in the
// store, the privacy policy, the store page of an app (followed by its package identifier) and
// this app's package identifier.
class AppLinks : public engine::DataAsset {
public:
    static constexpr const char* assetPath = "data/AppLinks.yaml";

    std::string moreAppsLink;
    std::string privacyPolicyLink;
    std::string storePageLink;
    std::string packageIdentifier;

    static void describe(engine::TypeBuilder<AppLinks>& t);

    // The build's links, read once; empty ones (reported) when the asset is missing.
    static const AppLinks& Instance();
    static void resetCache();
};

} // namespace game
