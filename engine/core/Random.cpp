/*
 * Produces xoshiro256** bits and derives integers and fractions from them. Every draw advances the
 * four-word state, so adding or removing one changes all later results for the same seed. The
 * Random functions share one generator, created from the clock on first use and replaced whole by
 * Seed.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace Engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

// SplitMix advances the local seed at each call and gives four different words, so even seed 0
// avoids the all-zero state, in which xoshiro would yield zeros forever.
RandomGenerator::RandomGenerator(std::uint64_t seed) {
    for (auto& s : _s) s = SplitMix(seed);
}

// xoshiro256**
std::uint64_t RandomGenerator::NextBits() {
    const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int RandomGenerator::Next(int n) {
    if (n <= 0) return 0;
    // Rejection sampling keeps the result unbiased.
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    // The largest multiple of range that UINT64_MAX reaches. For n = 10 the remainder is 5, so the
    // top six values are redrawn.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t x;
    do {
        x = NextBits();
    } while (x >= limit);
    return static_cast<int>(x % range);
}

int RandomGenerator::Next(int min, int max) {
    if (max <= min) return min;
    // max - min must fit in an int.
    return min + Next(max - min);
}

double RandomGenerator::NextDouble() {
    // Keeps the top 53 bits, a double's precision, so the largest result is 1 - 2^-53.
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

void Random::Seed(std::uint64_t seed) {
    Shared() = RandomGenerator(seed);
}
void Random::SeedFromClock() {
    Seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}
int Random::Range(int n) {
    return Shared().Next(n);
}
int Random::Range(int min, int max) {
    return Shared().Next(min, max);
}
float Random::Range(float min, float max) {
    // Narrowing to float can round up to 1, which is why max itself can come out.
    return min + static_cast<float>(Shared().NextDouble()) * (max - min);
}
double Random::Value() {
    return Shared().NextDouble();
}

}  // namespace Engine
