/*
 * Checks that a named random stream repeats its draws for a given global seed, whatever else draws
 * from Random meanwhile, and that a stream already in use starts over after a reseed.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Random;
using engine::RandomStream;

namespace {

std::vector<int> draw(RandomStream& stream, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(stream.range(1000, 10000));
    return out;
}

TEST(RandomStream, ASeededRunDrawsTheSameWhateverElseDrawsAndStartsOverWhenSeededAgain) {
    Random::seed(7);
    RandomStream codes("codes");
    const std::vector<int> first = draw(codes, 5);

    Random::seed(7);
    for (int i = 0; i < 100; ++i) Random::range(0, 10); // another system draws meanwhile
    EXPECT_EQ(draw(codes, 5), first);

    Random::seed(8);
    EXPECT_NE(draw(codes, 5), first);

    // Another name is another stream.
    Random::seed(7);
    RandomStream other("other");
    EXPECT_NE(draw(other, 5), first);
    // The upper bound of range is exclusive, so 10000 itself must not come up.
    for (int v : draw(other, 200)) {
        EXPECT_GE(v, 1000);
        EXPECT_LT(v, 10000);
    }
}

} // namespace
