/*
 * Checks three helper classes for collections: what counts as filled or valid, what a loop visits,
 * and what a random pick can return. Empty and null inputs are tested together because the helpers
 * take a vector directly as well as through a pointer.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "game/shooter/LoopUtils.h"
#include "game/shooter/Loops.h"
#include "game/shooter/UtilitiesArrays.h"

using game::LoopUtils;
using game::Loops;
using game::UtilitiesArrays;

namespace {

TEST(CollectionHelpers, UnsetAndEmptyAreNeitherFilledNorValid) {
    const std::vector<int>* unset = nullptr;
    const std::vector<int> empty;
    const std::vector<int> one{7};
    EXPECT_FALSE(LoopUtils::IsFilled(unset));
    EXPECT_FALSE(LoopUtils::IsFilled(empty));
    EXPECT_TRUE(LoopUtils::IsFilled(&one));
    EXPECT_FALSE(UtilitiesArrays::IsValid(unset));
    EXPECT_FALSE(UtilitiesArrays::IsValid(empty));
    EXPECT_TRUE(UtilitiesArrays::IsValid(one));

    // One counter serves both loops, so a callback run for the null pointer or for the empty
    // vector would show.
    int calls = 0;
    Loops::ForEach(unset, [&](int) { ++calls; });
    Loops::ForEach(empty, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(CollectionHelpers, ForEachGoesInIndexOrderAndCanChangeTheElements) {
    std::vector<int> values{3, 1, 2};
    std::vector<int> seen;
    Loops::ForEach(values, [&](int& v) {
        // The value is recorded before it is scaled, so seen keeps 3, 1, 2 while the vector
        // becomes 30, 10, 20.
        seen.push_back(v);
        v *= 10;
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(values, (std::vector<int>{30, 10, 20}));
}

TEST(CollectionHelpers, GetRandomReachesEveryIndexAndNoOther) {
    const std::array<int, 4> values{0, 1, 2, 3};
    std::array<int, 4> hits{};
    for (int i = 0; i < 400; ++i) {
        const int v = UtilitiesArrays::GetRandom(values);
        // These two stop the test on failure, since v is used as an index into hits just below.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        ++hits[static_cast<std::size_t>(v)];
    }
    for (int h : hits) EXPECT_GT(h, 0);

    const std::vector<int> one{42};
    EXPECT_EQ(UtilitiesArrays::GetRandom(one), 42);
    const std::vector<int> empty;
    EXPECT_THROW(UtilitiesArrays::GetRandom(empty), std::out_of_range);
}

} // namespace
