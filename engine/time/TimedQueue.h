#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Entries ordered by time, and among equal times by sequence number (rising: first in, first out).
// Most entries arrive in order (a wait armed this frame ends no sooner than one armed the frame
// before), so they go on a sorted run at O(1); only those that jump the queue go on a binary heap.
// Taking the earliest compares the heads of the two.
template <class Payload>
class TimedQueue {
public:
    struct Entry {
        double at;
        std::uint64_t seq;
        Payload payload;
    };

    bool empty() const { return heap_.empty() && head_ == run_.size(); }
    std::size_t size() const { return heap_.size() + (run_.size() - head_); }

    void push(double at, std::uint64_t seq, Payload payload) {
        if (head_ == run_.size()) {
            run_.clear();
            head_ = 0;
        }
        const Entry entry{at, seq, payload};
        if (run_.empty() || !Later{}(run_.back(), entry)) {
            run_.push_back(entry);
        } else {
            heap_.push_back(entry);
            std::push_heap(heap_.begin(), heap_.end(), Later{});
        }
    }

    // The earliest entry; the queue must not be empty.
    const Entry& top() const { return fromHeap() ? heap_.front() : run_[head_]; }

    void pop() {
        if (fromHeap()) {
            std::pop_heap(heap_.begin(), heap_.end(), Later{});
            heap_.pop_back();
            return;
        }
        ++head_;
        // Drop the taken half of the run now and then, so it does not grow without end.
        if (head_ >= 1024 && head_ * 2 >= run_.size()) {
            run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }

private:
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.at != b.at ? a.at > b.at : a.seq > b.seq; }
    };
    bool fromHeap() const {
        if (heap_.empty()) return false;
        if (head_ == run_.size()) return true;
        return Later{}(run_[head_], heap_.front());
    }

    std::vector<Entry> run_;
    std::size_t head_ = 0;
    std::vector<Entry> heap_;
};

} // namespace engine
