#pragma once

#include <functional>
#include <vector>

namespace packages::ads {

// An SDK event: handlers subscribed by the app, called in order when the SDK raises it (always on
// the main thread, between frames).
template <class... Args>
class AdEvent {
public:
    void subscribe(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
    void raise(const Args&... args) const {
        // Copied: a handler may subscribe more handlers.
        const auto handlers = handlers_;
        for (const auto& h : handlers) h(args...);
    }
    void clear() { handlers_.clear(); }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

} // namespace packages::ads
