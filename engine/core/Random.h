#pragma once
// Uniform random numbers. Random uses one shared generator (seeded by --seed,
// else from the clock); RandomGenerator is a separately seeded one. The
// generator is portable: the same seed gives the same numbers everywhere.

#include <cstdint>

namespace Engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed);
    // Uniform in [0, n); 0 when n <= 0.
    int Next(int n);
    // Uniform in [min, max); min when max <= min.
    int Next(int min, int max);
    // Uniform in [0, 1).
    double NextDouble();
    std::uint64_t NextBits();

private:
    std::uint64_t _s[4];
};

class Random {
public:
    static void Seed(std::uint64_t seed);
    static void SeedFromClock();
    // Uniform in [0, n); 0 when n <= 0.
    static int Range(int n);
    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max].
    static float Range(float min, float max);
    static double Value();
    static RandomGenerator& Shared();
};

}  // namespace Engine
