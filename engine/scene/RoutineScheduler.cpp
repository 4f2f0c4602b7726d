#include "engine/scene/RoutineScheduler.h"

#include "engine/log/Console.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

// --- the waits ---

namespace detail {

void WaitScaled::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitScaled(h.promise().self, Time::state().time + seconds);
}

void WaitReal::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitReal(h.promise().self, Time::state().unscaledTime + seconds);
}

void WaitFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitFrame(h.promise().self); }

void WaitPredicate::await_suspend(Routine::Handle h) {
    h.promise().scheduler->waitPredicate(h.promise().self, std::move(predicate), resumeWhen);
}

bool WaitRoutine::await_suspend(Routine::Handle h) {
    return h.promise().scheduler->waitChild(h.promise().self, std::move(child));
}

} // namespace detail

// --- the scheduler ---

RoutineScheduler::~RoutineScheduler() {
    destroying_ = true;
    for (State& s : states_)
        if (s.used && s.handle) s.handle.destroy();
}

RoutineScheduler::State* RoutineScheduler::find(RoutineHandle h) {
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
    }
    State& s = states_[index];
    const std::uint32_t generation = s.generation + 1;
    s = State{};
    s.generation = generation;
    s.used = true;
    s.handle = handle;
    s.owner = Ref<Behaviour>(owner);
    s.name = std::move(name);
    s.parent = parent;
    const RoutineHandle h{index, generation};
    handle.promise().scheduler = this;
    handle.promise().self = h;
    s.ownerSlot = static_cast<std::uint32_t>(owner.routines_.size());
    owner.routines_.push_back(h);
    ++live_;
    resume(h); // runs until its first wait
    return h;
}

void RoutineScheduler::beginWait(State& s, Wait kind) {
    s.wait = kind;
    s.waitSeq = ++seq_;
    s.waitFrame = Time::state().frameCount;
}

void RoutineScheduler::waitScaled(RoutineHandle h, double until) {
    if (State* s = find(h)) {
        beginWait(*s, Wait::Scaled);
        scaled_.push_back({until, s->waitSeq, h});
        std::push_heap(scaled_.begin(), scaled_.end(), Later{});
    }
}

void RoutineScheduler::waitReal(RoutineHandle h, double until) {
    if (State* s = find(h)) {
        beginWait(*s, Wait::Real);
        real_.push_back({until, s->waitSeq, h});
        std::push_heap(real_.begin(), real_.end(), Later{});
    }
}

void RoutineScheduler::waitFrame(RoutineHandle h) {
    if (State* s = find(h)) {
        beginWait(*s, Wait::Frame);
        frameWaiters_.push_back(h);
    }
}

void RoutineScheduler::waitPredicate(RoutineHandle h, std::function<bool()> predicate, bool resumeWhen) {
    if (State* s = find(h)) {
        beginWait(*s, Wait::Predicate);
        s->predicate = std::move(predicate);
        s->resumeWhen = resumeWhen;
        predicateWaiters_.push_back(h);
    }
}

bool RoutineScheduler::waitChild(RoutineHandle parent, Routine child) {
    State* s = find(parent);
    if (!s) return false;
    Behaviour* owner = s->owner.get();
    if (!owner) return false;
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

void RoutineScheduler::resume(RoutineHandle h) {
    State* s = find(h);
    if (!s || s->running) return;
    Behaviour* owner = s->owner.get();
    if (!owner || !owner->sceneObject().activeInHierarchy()) {
        // Deactivation stops routines; an owner that is gone or inactive never resumes one.
        // (Disabling the component alone does not stop them.)
        finish(h);
        return;
    }
    s->wait = Wait::None;
    s->running = true;
    Routine::Handle handle = s->handle;
    handle.resume();
    s = find(h); // states_ may have grown while the routine ran
    s->running = false;
    if (handle.done() || s->stopRequested) finish(h);
}

void RoutineScheduler::finish(RoutineHandle h) {
    State* s = find(h);
    if (!s) return;
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    Routine::Handle handle = s->handle;
    const RoutineHandle parent = s->parent;
    Behaviour* owner = s->owner.get();
    if (handle && handle.promise().error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Console::exception(what + " (in routine" + (s->name.empty() ? std::string{} : " '" + s->name + "'") +
                           (owner ? " of " + owner->typeName() + " on '" + owner->sceneObject().path() + "'" : "") +
                           ")");
    }
    if (owner) removeFromOwner(*owner, h, s->ownerSlot);
    const bool parentWaits = handle && handle.done() && !s->stopRequested;
    s->used = false;
    s->handle = {};
    s->predicate = nullptr;
    s->owner.reset();
    free_.push_back(h.index);
    --live_;
    if (handle) handle.destroy();
    // A parent waiting on this routine goes on once it has ended on its own.
    if (parentWaits) {
        if (State* p = find(parent); p && p->wait == Wait::Child) resume(parent);
    }
}

void RoutineScheduler::removeFromOwner(Behaviour& owner, RoutineHandle h, std::uint32_t slot) {
    auto& list = owner.routines_;
    if (slot >= list.size() || !(list[slot] == h)) return;
    list[slot] = list.back();
    list.pop_back();
    if (slot < list.size())
        if (State* moved = find(list[slot])) moved->ownerSlot = slot;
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
        if (const State* s = find(h); s && s->name == name) finish(h);
}

void RoutineScheduler::drainHeap(std::vector<Timed>& heap, double now, std::int64_t frame) {
    while (!heap.empty()) {
        const Timed top = heap.front();
        const State* s = find(top.handle);
        const bool current = s && s->waitSeq == top.seq;
        if (current && (top.at > now || s->waitFrame >= frame)) break;
        std::pop_heap(heap.begin(), heap.end(), Later{});
        heap.pop_back();
        if (current) resume(top.handle);
    }
}

void RoutineScheduler::resumeDue(double scaledNow, double realNow, std::int64_t frame) {
    frame_ = frame;
    // Next-frame waits: those that began before this frame.
    frameScratch_.clear();
    std::swap(frameScratch_, frameWaiters_);
    for (RoutineHandle h : frameScratch_) {
        const State* s = find(h);
        if (!s || s->wait != Wait::Frame) continue;
        if (s->waitFrame >= frame) frameWaiters_.push_back(h);
        else resume(h);
    }
    drainHeap(scaled_, scaledNow, frame);
    drainHeap(real_, realNow, frame);
    predicateScratch_.clear();
    std::swap(predicateScratch_, predicateWaiters_);
    for (RoutineHandle h : predicateScratch_) {
        State* s = find(h);
        if (!s || s->wait != Wait::Predicate) continue;
        bool done = false;
        if (s->waitFrame < frame) {
            try {
                done = s->predicate() == s->resumeWhen;
            } catch (const std::exception& e) {
                Console::exception(std::string(e.what()) + " (in a routine's wait condition)");
                finish(h);
                continue;
            }
        }
        if (done) {
            find(h)->predicate = nullptr;
            resume(h);
        } else {
            predicateWaiters_.push_back(h);
        }
    }
}

} // namespace engine
