/*
 * Runs coroutines for components, resuming each one when its wait is over. start files the
 * coroutine in a slot and runs it to its first wait; run resumes it and reads the promise's
 * request to choose the frame list or a timed queue, while predicate and child waits register
 * themselves as they suspend. A resumeDue pass goes through the frame, scaled, real and predicate
 * waits in that order. Endings and stops meet in finish, which frees the slot and may resume a
 * waiting parent. States may move whenever a routine runs, so references must be fetched again
 * afterwards.
 */
#include "engine/scene/RoutineScheduler.h"

#include "engine/log/Console.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

// --- the waits that register as they suspend ---

namespace detail {

void WaitPredicate::await_suspend(Routine::Handle h) {
    // None tells settle that this wait is already registered, so it files nothing more.
    h.promise().request = Routine::Request::None;
    h.promise().scheduler->waitPredicate(h.promise().self, std::move(predicate), resumeWhen);
}

bool WaitRoutine::await_suspend(Routine::Handle h) {
    h.promise().request = Routine::Request::None;
    // False, as when the child has already ended, makes the coroutine go on at once instead of
    // suspending.
    return h.promise().scheduler->waitChild(h.promise().self, std::move(child));
}

} // namespace detail

// --- the scheduler ---

RoutineScheduler::~RoutineScheduler() {
    for (State& s : states_)
        if (s.used && s.handle) s.handle.destroy();
}

RoutineScheduler::State* RoutineScheduler::find(RoutineHandle h) {
    // Index 0 marks the empty handle, and a generation mismatch means that the slot now serves a
    // later routine.
    if (h.index == 0 || h.index >= states_.size()) return nullptr;
    State& s = states_[h.index];
    return s.used && s.generation == h.generation ? &s : nullptr;
}

const RoutineScheduler::State* RoutineScheduler::find(RoutineHandle h) const {
    return const_cast<RoutineScheduler*>(this)->find(h);
}

bool RoutineScheduler::isRunning(RoutineHandle h) const {
    const State* s = find(h);
    return s && !s->stopRequested;
}

RoutineHandle RoutineScheduler::start(Routine routine, Behaviour& owner, std::string name, RoutineHandle parent) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(states_.size());
        states_.emplace_back();
        details_.emplace_back();
    }
    State& s = states_[index];
    // A slot last used at generation 3 starts its next routine at 4, so handles from before no
    // longer match.
    const std::uint32_t generation = s.generation + 1;
    s = State{};
    s.generation = generation;
    s.used = true;
    s.handle = handle;
    Detail& d = details_[index];
    d = Detail{};
    d.owner = Ref<Behaviour>(owner);
    d.name = std::move(name);
    d.parent = parent;
    const RoutineHandle h{index, generation};
    handle.promise().scheduler = this;
    handle.promise().self = h;
    d.ownerSlot = static_cast<std::uint32_t>(owner.routines_.size());
    owner.routines_.push_back(h);
    ++live_;
    resume(h); // runs until its first wait
    return h;
}

void RoutineScheduler::beginWait(State& s, Wait kind) {
    s.wait = kind;
    // The new number makes a queue entry from an earlier wait stale, and the frame recorded below
    // keeps the wait from ending in the frame it began.
    s.waitSeq = ++seq_;
    s.waitFrame = Time::state().frameCount;
}

void RoutineScheduler::waitPredicate(RoutineHandle h, std::function<bool()> predicate, bool resumeWhen) {
    if (State* s = find(h)) {
        beginWait(*s, Wait::Predicate);
        Detail& d = details_[h.index];
        d.predicate = std::move(predicate);
        d.resumeWhen = resumeWhen;
        predicateWaiters_.push_back(h);
    }
}

bool RoutineScheduler::waitChild(RoutineHandle parent, Routine child) {
    State* s = find(parent);
    if (!s) return false;
    Behaviour* owner = details_[parent.index].owner.get();
    if (!owner) return false;
    // Marked before start, which may grow states_ and leave s dangling; that is why the parent is
    // looked up again below.
    beginWait(*s, Wait::Child);
    const RoutineHandle c = start(std::move(child), *owner, std::string{}, parent);
    // The child may already have ended (and resumed nobody, since we had not suspended yet).
    State* p = find(parent);
    if (!p) return true;
    if (!find(c)) {
        p->wait = Wait::None;
        return false;
    }
    return true;
}

// Resumes one routine. Its owner is active: deactivating or destroying a component stops its
// routines (World calls stopAll), so nothing is looked up here.
void RoutineScheduler::resume(RoutineHandle h) {
    State* s = find(h);
    // A child that ends inside its parent's waitChild lands here while the parent is still
    // running; resuming a running coroutine is undefined behaviour, so waitChild lets the parent
    // go on instead.
    if (!s || s->running) return;
    run(*s, h);
}

// The hot path of every resume: a routine that suspends again on the next frame is filed at
// once; timed waits, ending, stopping and the other waits go through settle().
[[gnu::always_inline]] inline void RoutineScheduler::run(State& state, RoutineHandle h) {
    const Routine::Handle handle = state.handle;
    state.wait = Wait::None;
    state.running = true;
    handle.resume();
    State& s = states_[h.index]; // states_ may have grown while the routine ran
    s.running = false;
    if (handle.promise().request == Routine::Request::Frame && !s.stopRequested) [[likely]] {
        s.wait = Wait::Frame;
        s.waitFrame = Time::state().frameCount;
        frameWaiters_.push_back(h);
        return;
    }
    settle(s, h);
}

void RoutineScheduler::settle(State& s, RoutineHandle h) {
    const Routine::Handle handle = s.handle;
    if (handle.done() || s.stopRequested) {
        finish(h);
        return;
    }
    const Routine::promise_type& p = handle.promise();
    switch (p.request) {
    case Routine::Request::Frame:
        s.wait = Wait::Frame;
        s.waitFrame = Time::state().frameCount;
        frameWaiters_.push_back(h);
        break;
    case Routine::Request::Scaled:
        beginWait(s, Wait::Scaled);
        scaled_.push(p.until, s.waitSeq, h);
        break;
    case Routine::Request::Real:
        beginWait(s, Wait::Real);
        real_.push(p.until, s.waitSeq, h);
        break;
    case Routine::Request::None:
        break; // a predicate or child wait, registered as it suspended
    }
}

void RoutineScheduler::finish(RoutineHandle h) {
    State* s = find(h);
    if (!s) return;
    // A running coroutine cannot have its frame destroyed under it, so the stop is noted and
    // settle completes it after the coroutine suspends or ends.
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    Detail& d = details_[h.index];
    Routine::Handle handle = s->handle;
    const RoutineHandle parent = d.parent;
    Behaviour* owner = d.owner.get();
    if (handle && handle.promise().error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Console::exception(what + " (in routine" + (d.name.empty() ? std::string{} : " '" + d.name + "'") +
                           (owner ? " of " + owner->typeName() + " on '" + owner->sceneObject().path() + "'" : "") +
                           ")");
    }
    if (owner) removeFromOwner(*owner, h, d.ownerSlot);
    // Read before the slot is cleared. A stopped routine does not wake its parent, only one that
    // ran to its end.
    const bool parentWaits = handle && handle.done() && !s->stopRequested;
    s->used = false;
    s->handle = {};
    d.predicate = nullptr;
    d.owner.reset();
    d.name.clear();
    free_.push_back(h.index);
    --live_;
    // The slot is given up first, since destroying the frame runs the destructors of the routine's
    // locals, which could call back into the scheduler.
    if (handle) handle.destroy();
    // A parent waiting on this routine goes on once it has ended on its own.
    if (parentWaits) {
        if (State* p = find(parent); p && p->wait == Wait::Child) resume(parent);
    }
}

void RoutineScheduler::removeFromOwner(Behaviour& owner, RoutineHandle h, std::uint32_t slot) {
    auto& list = owner.routines_;
    if (slot >= list.size() || !(list[slot] == h)) return;
    // The last handle fills the gap and learns its new slot: removing slot 0 of [A, B, C] leaves
    // [C, B], with C's ownerSlot now 0.
    list[slot] = list.back();
    list.pop_back();
    if (slot < list.size())
        if (find(list[slot])) details_[list[slot].index].ownerSlot = slot;
}

void RoutineScheduler::stop(RoutineHandle h) { finish(h); }

void RoutineScheduler::stopAll(Behaviour& owner) {
    // Copy: finishing a routine edits the owner's list.
    const std::vector<RoutineHandle> handles = owner.routines_;
    for (RoutineHandle h : handles) finish(h);
}

void RoutineScheduler::stopNamed(Behaviour& owner, std::string_view name) {
    const std::vector<RoutineHandle> handles = owner.routines_;
    for (RoutineHandle h : handles)
        if (find(h) && details_[h.index].name == name) finish(h);
}

void RoutineScheduler::drain(TimedQueue<RoutineHandle>& queue, double now, std::int64_t frame) {
    while (!queue.empty()) {
        const auto top = queue.top();
        State& s = states_[top.payload.index];
        // A stopped or reused slot no longer carries this entry's number; a fresh State holds 0,
        // while numbers start at 1.
        const bool current = s.used && s.waitSeq == top.seq;
        // The first live entry that must still wait ends the pass. A zero-second wait begun in
        // frame 10 is due at once, yet stays until frame 11.
        if (current && (top.at > now || s.waitFrame >= frame)) break;
        queue.pop();
        if (current) run(states_[top.payload.index], top.payload);
    }
}

void RoutineScheduler::resumeDue(double scaledNow, double realNow, std::int64_t frame) {
    // Next-frame waits: those that began before this frame.
    frameScratch_.clear();
    // Swapped out so that routines waiting again append to the live list and not to the one being
    // walked.
    std::swap(frameScratch_, frameWaiters_);
    for (RoutineHandle h : frameScratch_) {
        State& s = states_[h.index];
        if (!s.used || s.generation != h.generation || s.wait != Wait::Frame) continue;
        if (s.waitFrame >= frame) frameWaiters_.push_back(h);
        else run(s, h);
    }
    drain(scaled_, scaledNow, frame);
    drain(real_, realNow, frame);
    predicateScratch_.clear();
    std::swap(predicateScratch_, predicateWaiters_);
    for (RoutineHandle h : predicateScratch_) {
        State* s = find(h);
        if (!s || s->wait != Wait::Predicate) continue;
        bool done = false;
        if (s->waitFrame < frame) {
            const Detail& d = details_[h.index];
            try {
                // resumeWhen picks the sense: true waits until the condition holds, false waits
                // for as long as it holds.
                done = d.predicate() == d.resumeWhen;
            } catch (const std::exception& e) {
                Console::exception(std::string(e.what()) + " (in a routine's wait condition)");
                // A condition that throws ends the routine, instead of being asked again in each
                // later pass.
                finish(h);
                continue;
            }
        }
        if (done) {
            // Cleared before resuming, because the routine may register its next condition while
            // it runs.
            details_[h.index].predicate = nullptr;
            resume(h);
        } else {
            predicateWaiters_.push_back(h);
        }
    }
}

} // namespace engine
