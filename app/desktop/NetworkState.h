#pragma once

#include "engine/platform/Platform.h"

#include <chrono>

namespace app {

// How this machine reaches a network, read from its own interfaces (up, running, not loopback,
// with an address); nothing is ever sent anywhere. Mobile broadband interfaces (wwan, ppp,
// rmnet) count as the carrier's data network, every other one as a local network.
engine::NetworkReachability readNetworkState();

// Keeps the platform's reachability current in the desktop game, checking every few seconds.
class NetworkStatePoller {
public:
    void poll(engine::Platform& platform);

private:
    std::chrono::steady_clock::time_point next_{};
};

} // namespace app
