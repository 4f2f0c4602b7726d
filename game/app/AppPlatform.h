#pragma once

#include <functional>
#include <string>

namespace game {

// The application services the app frame uses: whether it runs in the authoring environment
// (--authoring, never on a device), opening an outward link, and the app's package identifier.
// The app fills them in at start-up; until the platform services answer them they are set here.
class AppPlatform {
public:
    static bool isAuthoring();
    static void setAuthoring(bool authoring);

    // Opens `url` with the platform's link service; without one the request is only logged.
    static void openLink(const std::string& url);
    static void setLinkOpener(std::function<void(const std::string&)> opener);

    // The app's package identifier (the build setting when the platform reports none; an empty
    // identifier reports none).
    static std::string packageIdentifier();
    static void setPackageIdentifier(std::string identifier);
};

} // namespace game
