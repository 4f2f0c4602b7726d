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
    heap_.push_back({at, e.seq, index});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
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
    const std::uint64_t limit = seq_;
    while (!heap_.empty()) {
        const Due top = heap_.front();
        const bool current = top.index < entries_.size() && entries_[top.index].used &&
                             entries_[top.index].seq == top.seq;
        if (current && (top.at > now || top.seq > limit)) break;
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        heap_.pop_back();
        if (!current) continue; // cancelled
        Behaviour* owner = entries_[top.index].owner.get();
        if (!owner) {
            release(top.index);
            continue;
        }
        // Copy what the call needs: it may schedule or cancel (and so move entries_).
        const Call call = entries_[top.index].call;
        const float repeat = entries_[top.index].repeat;
        if (repeat > 0.0f) {
            Entry& e = entries_[top.index];
            e.at = top.at + repeat;
            heap_.push_back({e.at, e.seq, top.index});
            std::push_heap(heap_.begin(), heap_.end(), Later{});
        } else {
            release(top.index);
        }
        try {
            call(*owner);
        } catch (const std::exception& ex) {
            Console::exception(std::string(ex.what()) + " (in a scheduled call of " + owner->typeName() + " on '" +
                               owner->sceneObject().path() + "')");
        }
    }
}

} // namespace engine
