/*
 * Keeps scheduled calls in reusable slots and runs them in order of time. Each schedule takes a
 * fresh sequence number, stored in the slot and in a queue entry that points to it. Releasing a
 * slot leaves its queue entry behind; runDue later sees that the slot is unused or holds another
 * number and drops the entry. Calls are matched to their component by serial number, not through
 * the reference.
 */
#include "engine/scene/InvokeScheduler.h"

#include "engine/log/Console.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

void InvokeScheduler::schedule(Behaviour& owner, std::string name, Call call, double at, float repeatSeconds) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.owner = Ref<Behaviour>(owner);
    e.ownerSerial = owner.serial();
    e.name = std::move(name);
    e.call = std::move(call);
    e.at = at;
    e.repeat = repeatSeconds;
    e.seq = ++seq_;
    e.used = true;
    ++live_;
    due_.push(at, e.seq, index);
}

void InvokeScheduler::release(std::uint32_t index) {
    Entry& e = entries_[index];
    e.used = false;
    e.call = nullptr;
    e.owner.reset();
    e.name.clear();
    free_.push_back(index);
    --live_;
}

void InvokeScheduler::cancel(const Behaviour& owner, std::string_view name) {
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].used && entries_[i].ownerSerial == owner.serial() && entries_[i].name == name) release(i);
}

void InvokeScheduler::cancelAll(const Behaviour& owner) {
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].used && entries_[i].ownerSerial == owner.serial()) release(i);
}

bool InvokeScheduler::isInvoking(const Behaviour& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.used && e.ownerSerial == owner.serial() && e.name == name;
    });
}

bool InvokeScheduler::isInvoking(const Behaviour& owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.used && e.ownerSerial == owner.serial(); });
}

void InvokeScheduler::runDue(double now) {
    // Numbers above this limit were handed out during this run; a repeat keeps its number, so it
    // can still catch up.
    const std::uint64_t limit = seq_;
    while (!due_.empty()) {
        const auto top = due_.top();
        const std::uint32_t index = top.payload;
        const bool current = index < entries_.size() && entries_[index].used && entries_[index].seq == top.seq;
        if (current && top.at > now) break;
        due_.pop();
        if (!current) continue; // cancelled
        if (top.seq > limit) { // scheduled by a call of this run: its turn is the next run
            deferred_.push_back(top);
            continue;
        }
        Behaviour* owner = entries_[index].owner.get();
        if (!owner) {
            release(index);
            continue;
        }
        // Copy what the call needs: it may schedule or cancel (and so move entries_).
        const Call call = entries_[index].call;
        const float repeat = entries_[index].repeat;
        if (repeat > 0.0f) {
            Entry& e = entries_[index];
            // Filed again before the call, so the operation can cancel its own repeat. Counting
            // from the due time keeps the rhythm: due at 1.0 with a repeat of 0.5, a run at 2.2
            // makes the calls for 1.0, 1.5 and 2.0 and leaves 2.5 queued.
            e.at = top.at + repeat;
            due_.push(e.at, e.seq, index);
        } else {
            // Freed before the call, so isInvoking no longer counts this one while the operation
            // runs.
            release(index);
        }
        try {
            call(*owner);
        } catch (const std::exception& ex) {
            Console::exception(std::string(ex.what()) + " (in a scheduled call of " + owner->typeName() + " on '" +
                               owner->sceneObject().path() + "')");
        }
    }
    // Put back only after the loop; pushed back at once, a due entry would come up again and the
    // loop might never end.
    for (const auto& d : deferred_) due_.push(d.at, d.seq, d.payload);
    deferred_.clear();
}

} // namespace engine
