/*
 * Walks the system's interface list once per reading and boils it down to local network, carrier
 * network or none; the poller passes a fresh reading to the platform at most once in two seconds.
 */
#include "app/desktop/NetworkState.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <string_view>

namespace app {

namespace {

bool isCarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ppp", "rmnet"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

} // namespace

engine::NetworkReachability readNetworkState() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return engine::NetworkReachability::NotReachable;
    bool local = false;
    bool carrier = false;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // An entry of getifaddrs may have a null ifa_addr, so it must be passed over before its
        // address family is read.
        if (!i->ifa_addr || !i->ifa_name) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (isCarrierInterface(i->ifa_name)) carrier = true;
        else local = true;
    }
    freeifaddrs(list);
    // A machine with both kinds of interface running counts as being on a local network.
    if (local) return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    return engine::NetworkReachability::NotReachable;
}

void NetworkStatePoller::poll(engine::Platform& platform) {
    const auto now = std::chrono::steady_clock::now();
    // next_ starts at the clock's epoch, so the first poll takes a reading at once.
    if (now < next_) return;
    next_ = now + std::chrono::seconds(2);
    platform.setInternetReachability(readNetworkState());
}

} // namespace app
