/*
 * Checks that seeded generators repeat their sequences, both as separate objects and through the
 * shared one, and that draws keep to half-open ranges.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>

using namespace Engine;

TEST(RandomTest, SameSeedSameSequenceAndSharedGeneratorIsReseedable) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Next(1000);
        EXPECT_EQ(x, b.Next(1000));
        differs |= x != c.Next(1000);
    }
    EXPECT_TRUE(differs);
    Random::Seed(5);
    int first = Random::Range(1000000);
    Random::Seed(5);
    EXPECT_EQ(Random::Range(1000000), first);
}

TEST(RandomTest, RangesStayInBoundsAndCoverThem) {
    RandomGenerator g(1);
    std::array<int, 6> counts{};
    for (int i = 0; i < 6000; ++i) {
        int v = g.Next(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++counts[v];
    }
    // Each value is expected about 1000 times in 6000 draws; the fixed seed makes the counts
    // repeatable.
    for (int n : counts) EXPECT_GT(n, 800);  // roughly uniform
    for (int i = 0; i < 200; ++i) {
        int v = g.Next(-3, 2);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 2);
        double d = g.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // An empty or negative range does not fail: it gives 0, or the lower bound when there is one.
    EXPECT_EQ(g.Next(0), 0);
    EXPECT_EQ(g.Next(-5), 0);
    EXPECT_EQ(g.Next(4, 4), 4);
    EXPECT_EQ(g.Next(1), 0);
}
