#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's random numbers: one seeded generator (`--seed N` makes runs repeatable).
class Random {
public:
    static void seed(std::uint32_t s) { engine().seed(s); }
    // A float in [min, max] (inclusive).
    static float range(float min, float max) {
        if (max < min) return min;
        return std::uniform_real_distribution<float>(min, max)(engine());
    }
    // An int in [min, max) (max exclusive); min when the range is empty.
    static int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine());
    }
    static float value() { return range(0.0f, 1.0f); }

private:
    static std::mt19937& engine() {
        static std::mt19937 e{12345u};
        return e;
    }
};

} // namespace engine
