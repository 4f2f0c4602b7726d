#pragma once

#include "engine/core/Ref.h"
#include "engine/time/TimedQueue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

// Scheduled calls: a component's own operation run by name after a delay of scaled time, once or
// repeating. Scheduled calls outlive deactivation; they end with their component or when cancelled.
class InvokeScheduler {
public:
    using Call = std::function<void(Behaviour&)>;

    void schedule(Behaviour& owner, std::string name, Call call, double at, float repeatSeconds);
    void cancel(const Behaviour& owner, std::string_view name);
    void cancelAll(const Behaviour& owner);
    bool isInvoking(const Behaviour& owner, std::string_view name) const;
    bool isInvoking(const Behaviour& owner) const;
    std::size_t size() const { return live_; }

    // Runs every call whose time has come (catching up repeats), except those scheduled during this run.
    void runDue(double now);

private:
    struct Entry {
        Ref<Behaviour> owner;
        std::uint64_t ownerSerial = 0;
        std::string name;
        Call call;
        double at = 0;
        float repeat = 0; // 0: once
        std::uint64_t seq = 0;
        bool used = false;
    };
    void release(std::uint32_t index);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    TimedQueue<std::uint32_t> due_;
    std::vector<TimedQueue<std::uint32_t>::Entry> deferred_; // set aside within one run (kept for its capacity)
    std::uint64_t seq_ = 0;
    std::size_t live_ = 0;
};

} // namespace engine
