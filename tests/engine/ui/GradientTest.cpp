/*
 * Samples colour gradients at chosen times and compares the results with values worked out by
 * hand. Colour keys and alpha keys form two separate tracks, each looked up by time on its own and
 * joined into one colour. Most tests pass a table of times to a shared helper, which names the
 * failing time in its message.
 */
#include "engine/ui/Gradient.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// Compares with a small tolerance, since blended channels such as 0.9166667 are rounded.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

struct Sample {
    float time;
    Color expected;
};

void ExpectSamples(const Gradient& g, const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << "t = " << s.time);
        ExpectColor(g.Evaluate(s.time), s.expected);
    }
}

TEST(GradientTest, BlendsLinearlyBetweenKeysAndHoldsPastTheEnds) {
    // Colour keys given out of order; alpha keys inside the range.
    const Gradient g(
        {{Color::Rgb(0x0000ff), 1.0f}, {Color::Rgb(0xff0000), 0.0f}, {Color::Rgb(0x00ff00), 0.5f}},
        {{1.0f, 0.2f}, {0.0f, 0.8f}});
    // At 0.25 the colour is halfway from red at 0 to green at 0.5. Alpha runs from 1 at 0.2 to 0
    // at 0.8, so it is 1 - 0.05 / 0.6 = 0.9166667. Times before the first or after the last key
    // take that key's value.
    ExpectSamples(g, {
                         {-1.0f, {1, 0, 0, 1}},
                         {0.0f, {1, 0, 0, 1}},
                         {0.2f, {0.6f, 0.4f, 0, 1}},
                         {0.25f, {0.5f, 0.5f, 0, 0.9166667f}},
                         {0.5f, {0, 1, 0, 0.5f}},
                         {0.75f, {0, 0.5f, 0.5f, 0.0833333f}},
                         {0.8f, {0, 0.4f, 0.6f, 0}},
                         {1.0f, {0, 0, 1, 0}},
                         {2.0f, {0, 0, 1, 0}},
                     });
    // The key at 1.0 was passed first, so these two checks show that the gradient keeps its keys
    // sorted by time.
    EXPECT_EQ(g.ColorKeys().front().time, 0.0f);
    EXPECT_EQ(g.ColorKeys().back().time, 1.0f);
}

TEST(GradientTest, FixedModeHoldsEachKeyUpToItsTime) {
    const Gradient g({{Color::Red(), 0.3f}, {Color::Green(), 0.6f}, {{0, 0, 1, 1}, 1.0f}},
                     {{0.5f, 0.5f}, {1, 1}}, GradientMode::Fixed);
    // A key's own time still belongs to it: 0.3 is red, 0.31 is green. The tracks switch apart
    // from each other, so at 0.6 the colour is still green while alpha has moved on to 1.
    ExpectSamples(g, {
                         {0.0f, {1, 0, 0, 0.5f}},
                         {0.3f, {1, 0, 0, 0.5f}},
                         {0.31f, {0, 1, 0, 0.5f}},
                         {0.6f, {0, 1, 0, 1}},
                         {0.61f, {0, 0, 1, 1}},
                         {1.0f, {0, 0, 1, 1}},
                         {1.5f, {0, 0, 1, 1}},
                     });
}

TEST(GradientTest, MissingKeysReadAsOpaqueWhite) {
    ExpectSamples(Gradient(), {{0, Color::White()}, {0.5f, Color::White()}, {1, Color::White()}});
    ExpectSamples(Gradient({}, {}), {{0.5f, Color::White()}});
    // One colour key, no alpha keys; the key's own alpha does not count.
    ExpectSamples(Gradient({{{0.2f, 0.4f, 0.6f, 0.1f}, 0.7f}}, {}),
                  {{0, {0.2f, 0.4f, 0.6f, 1}}, {1, {0.2f, 0.4f, 0.6f, 1}}});
}

TEST(GradientTest, KeysAtTheSameTimeMakeAStep) {
    // Two keys at 0.5 leave a span of zero width between red and green. The samples stay just
    // beside it, so the result at exactly 0.5 is not pinned down here.
    const Gradient g(
        {{Color::Red(), 0}, {Color::Red(), 0.5f}, {Color::Green(), 0.5f}, {Color::Green(), 1}}, {});
    ExpectColor(g.Evaluate(0.49f), Color::Red());
    ExpectColor(g.Evaluate(0.51f), Color::Green());
}

}  // namespace
