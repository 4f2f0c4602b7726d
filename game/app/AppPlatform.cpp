/*
 * Answers from what the app has set, and otherwise falls back to the engine's platform or to the
 * AppLinks asset. The settings sit in one process-wide struct, so a setter takes effect from the
 * next call.
 */
#include "game/app/AppPlatform.h"

#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "game/app/AppLinks.h"


namespace game {

namespace {

struct Services {
    bool authoring = false;
    std::function<void(const std::string&)> opener;
    std::string packageIdentifier; // empty: not reported
};

Services& services() {
    static Services s;
    return s;
}

} // namespace

// Either source is enough: setAuthoring(false) does not override a platform that itself reports
// authoring.
bool AppPlatform::isAuthoring() { return services().authoring || engine::Platform::current().isAuthoring(); }
void AppPlatform::setAuthoring(bool authoring) { services().authoring = authoring; }

void AppPlatform::openLink(const std::string& url) {
    // An installed opener replaces the platform's service; the link is not passed to both.
    if (services().opener) services().opener(url);
    else engine::Platform::current().openLink(url);
}

void AppPlatform::setLinkOpener(std::function<void(const std::string&)> opener) { services().opener = std::move(opener); }

std::string AppPlatform::packageIdentifier() {
    if (!services().packageIdentifier.empty()) return services().packageIdentifier;
    return AppLinks::Instance().packageIdentifier;
}

void AppPlatform::setPackageIdentifier(std::string identifier) { services().packageIdentifier = std::move(identifier); }

} // namespace game
