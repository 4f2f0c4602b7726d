#pragma once

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/TimedQueue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

// Owns every deferred routine's coroutine frame and resumes routines whose wait is over.
// Sleeping routines sit in time-ordered queues, so thousands of them cost nothing per frame;
// waking one is O(1) for waits armed in time order, O(log n) at worst.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Routine routine, Behaviour& owner, std::string name, RoutineHandle parent = {});
    void stop(RoutineHandle handle);
    void stopAll(Behaviour& owner);
    void stopNamed(Behaviour& owner, std::string_view name);
    bool isRunning(RoutineHandle handle) const;
    std::size_t size() const { return live_; }

    // One pass of the frame: resumes routines whose wait ended before this frame.
    void resumeDue(double scaledNow, double realNow, std::int64_t frame);

    // Called by the waits that register as they suspend.
    void waitPredicate(RoutineHandle h, std::function<bool()> predicate, bool resumeWhen);
    // Starts `child` for the same owner; false when it already ended (no need to suspend).
    bool waitChild(RoutineHandle parent, Routine child);

private:
    enum class Wait : std::uint8_t { None, Scaled, Real, Frame, Predicate, Child };
    // What every resume touches, kept small so thousands of routines stay in cache.
    struct State {
        Routine::Handle handle;
        std::uint64_t waitSeq = 0;
        std::int64_t waitFrame = 0; // frame in which the wait began: it never ends in that frame
        std::uint32_t generation = 0;
        Wait wait = Wait::None;
        bool used = false;
        bool running = false;
        bool stopRequested = false;
    };
    // What only starting, stopping, predicates and reports need.
    struct Detail {
        Ref<Behaviour> owner;
        std::string name;
        RoutineHandle parent;
        std::uint32_t ownerSlot = 0; // index in the owner's list of routines (swap-removed)
        std::function<bool()> predicate;
        bool resumeWhen = true;
    };

    State* find(RoutineHandle h);
    const State* find(RoutineHandle h) const;
    void beginWait(State& s, Wait kind);
    void resume(RoutineHandle h);
    void run(State& s, RoutineHandle h);
    void settle(State& s, RoutineHandle h);
    void finish(RoutineHandle h);
    void removeFromOwner(Behaviour& owner, RoutineHandle h, std::uint32_t slot);
    void drain(TimedQueue<RoutineHandle>& queue, double now, std::int64_t frame);

    std::vector<State> states_{1}; // index 0 is never used
    std::vector<Detail> details_{1};
    std::vector<std::uint32_t> free_;
    TimedQueue<RoutineHandle> scaled_, real_;
    std::vector<RoutineHandle> frameWaiters_, frameScratch_;
    std::vector<RoutineHandle> predicateWaiters_, predicateScratch_;
    std::uint64_t seq_ = 0;
    std::size_t live_ = 0;
};

} // namespace engine
