#pragma once

#include <string>

namespace packages::ads {

// What the SDK reports when an ad fails to load or to open: a numeric code and its text.
struct AdError {
    int code = 0;
    std::string message;

    // The codes this SDK gives. An app should not retry a load that failed with doNotRetry.
    static constexpr int noFill = 204;               // no ad available for this request
    static constexpr int networkError = -1009;       // the request did not reach the network
    static constexpr int internalError = -5200;      // the mediated network answered with garbage
    static constexpr int displayFailed = -4205;      // the ad could not be shown
    static constexpr int doNotRetry = -600001;       // the ad unit is disabled for the app: stop asking

    static std::string textFor(int code) {
        switch (code) {
        case noFill: return "No Fill";
        case networkError: return "No network connection";
        case internalError: return "Internal error in the mediated network";
        case displayFailed: return "Ad display failed";
        case doNotRetry: return "Ad unit disabled for this app, do not retry";
        default: return "Error " + std::to_string(code);
        }
    }
    static AdError of(int code) { return {code, textFor(code)}; }
};

} // namespace packages::ads
