#include "engine/time/TimedQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

using engine::TimedQueue;

namespace {

struct Push {
    double at;
    std::uint64_t seq;
};

// Pops everything in the order the queue gives, interleaving pops with pushes as `popsAfter` says.
std::vector<std::uint64_t> drainOrder(const std::vector<Push>& pushes, std::size_t popEvery) {
    TimedQueue<int> q;
    std::vector<std::uint64_t> order;
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        q.push(pushes[i].at, pushes[i].seq, static_cast<int>(i));
        if (popEvery && (i + 1) % popEvery == 0 && !q.empty()) {
            order.push_back(q.top().seq);
            q.pop();
        }
    }
    while (!q.empty()) {
        order.push_back(q.top().seq);
        q.pop();
    }
    return order;
}

// What a plain priority queue on (time, sequence) would give.
std::vector<std::uint64_t> referenceOrder(const std::vector<Push>& pushes, std::size_t popEvery) {
    std::vector<Push> pending;
    std::vector<std::uint64_t> order;
    auto takeEarliest = [&] {
        auto it = std::min_element(pending.begin(), pending.end(), [](const Push& a, const Push& b) {
            return std::tie(a.at, a.seq) < std::tie(b.at, b.seq);
        });
        order.push_back(it->seq);
        pending.erase(it);
    };
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        pending.push_back(pushes[i]);
        if (popEvery && (i + 1) % popEvery == 0) takeEarliest();
    }
    while (!pending.empty()) takeEarliest();
    return order;
}

struct OrderCase {
    const char* name;
    std::vector<Push> pushes;
    std::size_t popEvery;
};

class TimedQueueOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(TimedQueueOrder, MatchesAPriorityQueueOnTimeThenSequence) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(drainOrder(c.pushes, c.popEvery), referenceOrder(c.pushes, c.popEvery));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimedQueueOrder,
    testing::Values(OrderCase{"InTimeOrder", {{1, 1}, {2, 2}, {3, 3}}, 0},
                    OrderCase{"EqualTimesFirstInFirstOut", {{1, 1}, {1, 2}, {1, 3}}, 0},
                    OrderCase{"EarlierTimeJumpsTheQueue", {{5, 1}, {6, 2}, {1, 3}, {5, 4}}, 0},
                    // A repeating call pushed again with its old sequence number beside a newer one.
                    OrderCase{"EqualTimeOlderSequenceAfterNewer", {{2, 5}, {2, 3}, {2, 4}}, 0},
                    OrderCase{"TiesBetweenTheRunAndTheHeap", {{3, 1}, {4, 2}, {3, 3}, {4, 4}, {3, 5}}, 0},
                    OrderCase{"PopsBetweenPushes", {{3, 1}, {1, 2}, {2, 3}, {2, 4}, {0, 5}, {9, 6}, {1, 7}}, 2}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(TimedQueue, ManyMixedPushesAndPopsKeepTheOrder) {
    // Mostly rising times (as waits armed frame after frame are), some jumping the queue, many ties;
    // long enough that the taken part of the sorted run is dropped along the way.
    std::mt19937 random(7);
    std::vector<Push> pushes;
    double now = 0;
    for (std::uint64_t seq = 1; seq <= 6000; ++seq) {
        if (random() % 4 == 0) now += 1;
        const double at = random() % 5 == 0 ? now - static_cast<double>(random() % 3) : now;
        pushes.push_back({at, seq});
    }
    for (std::size_t popEvery : {1u, 2u, 3u, 0u})
        EXPECT_EQ(drainOrder(pushes, popEvery), referenceOrder(pushes, popEvery)) << "a pop every " << popEvery;
}

} // namespace
