#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace engine {

// The game's random numbers: one seeded generator (`--seed N` makes runs repeatable).
class Random {
public:
    static void seed(std::uint32_t s) {
        engine().seed(s);
        state().seed = s;
        ++state().generation;
    }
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
    friend class RandomStream;
    struct State {
        std::uint32_t seed = 12345u;
        std::uint32_t generation = 0; // counts seed() calls, so streams know to start over
    };
    static State& state() {
        static State s;
        return s;
    }
    static std::mt19937& engine() {
        static std::mt19937 e{12345u};
        return e;
    }
};

// A stream of random numbers of one system's own, seeded from the run's seed and the stream's
// name: other systems drawing more or fewer numbers never shift it, so a seeded run draws the
// same values here whatever else changes in the game. Starts over when the run is seeded again.
class RandomStream {
public:
    explicit RandomStream(std::string_view name) {
        for (char c : name) salt_ = (salt_ ^ static_cast<unsigned char>(c)) * 16777619u; // FNV-1a
    }
    // An int in [min, max) (max exclusive); min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine());
    }

private:
    std::mt19937& engine() {
        const Random::State& s = Random::state();
        if (!started_ || generation_ != s.generation) {
            engine_.seed(s.seed ^ salt_);
            generation_ = s.generation;
            started_ = true;
        }
        return engine_;
    }
    std::uint32_t salt_ = 2166136261u;
    std::uint32_t generation_ = 0;
    bool started_ = false;
    std::mt19937 engine_;
};

} // namespace engine
