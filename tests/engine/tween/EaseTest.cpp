/*
 * Checks the easing function that maps progress from 0 to 1 onto an eased value, together with the
 * numbers behind the ease names. One test runs through the ids with several option sets and
 * demands exact end points, and another pins the numbering. The others compare single values with
 * results worked out from the formulas, first with default options and then with overshoot,
 * amplitude, period and flash settings changed one at a time.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Turns a plain number into an ease so that a loop can visit ids without naming them; ids run from
// 0 to kEaseCount - 1.
Ease EaseAt(int id) {
    return static_cast<Ease>(id);
}

// The end points are compared exactly, because a tween that stops at 0.999999 would miss its
// target. Elastic, back and flash curves have to land on 0 and 1 too, whatever their options.
TEST(TweenEaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    EaseOptions two;
    two.flashes = 2;
    EaseOptions strong;
    strong.overshoot = 4;
    strong.amplitude = 2;
    strong.period = 0.2f;
    strong.flashDecay = 3;
    for (const EaseOptions& options : {EaseOptions{}, two, strong}) {
        for (int id = 0; id < kEaseCount; ++id) {
            SCOPED_TRACE(id);
            EXPECT_EQ(Evaluate(EaseAt(id), 0, options), 0.0f);
            EXPECT_EQ(Evaluate(EaseAt(id), 1, options), 1.0f);
            // Outside [0, 1] the progress is clamped.
            EXPECT_EQ(Evaluate(EaseAt(id), -0.5f, options), 0.0f);
            EXPECT_EQ(Evaluate(EaseAt(id), 1.5f, options), 1.0f);
        }
    }
}

// Adding a name in the middle of the enum would shift the later numbers and change the meaning of
// stored ids. The count is one more than the last id, 35.
TEST(TweenEaseTest, NumberingIsTheAuthoredOne) {
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
    EXPECT_EQ(static_cast<int>(Ease::InSine), 2);
    EXPECT_EQ(static_cast<int>(Ease::OutSine), 3);
    EXPECT_EQ(static_cast<int>(Ease::InQuad), 5);
    EXPECT_EQ(static_cast<int>(Ease::InOutElastic), 25);
    EXPECT_EQ(static_cast<int>(Ease::InBounce), 29);
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(static_cast<int>(Ease::Flash), 32);
    EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
    EXPECT_EQ(kEaseCount, 36);
}

TEST(TweenEaseTest, ValuesWorkedOutFromTheFormulas) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The In and Out forms mirror each other: OutBounce gives 0.765625 at 0.5 and InBounce gives 1
    // - 0.765625 = 0.234375. The first half of an InOut form is usually the In form at double
    // speed and half height, so InOutCirc at 0.25 is half of InCirc at 0.5. InOutElastic differs
    // by using a longer period: its value at 0.25 comes from 0.45, not 0.3.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.29289322f},   // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678f},  // sin(pi/4)
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.25f, 0.125f},  // 2 t^2
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f},  // 4 t^3
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},  // 8 t^4
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},  // 1 - 16 (1-t)^5
        {Ease::InExpo, 0.5f, 0.03125f},        // 2^(10 (t - 1))
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.25f, 0.015625f},  // 2^(20 t - 10) / 2
        {Ease::InCirc, 0.5f, 0.13397460f},    // 1 - sqrt(0.75)
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.25f, 0.06698730f},
        {Ease::InElastic, 0.5f, -0.015625f},  // -2^-5 sin(pi/6), period 0.3
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.25f, 0.01196944f},
        {Ease::InBack, 0.5f, -0.0876975f},  // t^2 ((s + 1) t - s), s = 1.70158
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutBack, 0.25f, -0.09968184f},  // with s * 1.525
        {Ease::OutBounce, 0.5f, 0.765625f},      // second hop: 7.5625 (t - 1.5/2.75)^2 + 0.75
        {Ease::OutBounce, 0.2f, 0.3025f},        // first hop: 7.5625 t^2
        {Ease::OutBounce, 0.9f, 0.988125f},      // last hop
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        // Three flashes: peaks at 1/5, 3/5, 1 and dips at 2/5, 4/5.
        {Ease::Flash, 0.2f, 1.0f},
        {Ease::Flash, 0.4f, 0.0f},
        {Ease::Flash, 0.5f, 0.5f},
        {Ease::InFlash, 0.5f, 0.25f},  // wave 0.5 under envelope t
        {Ease::InFlash, 0.2f, 0.2f},
        {Ease::OutFlash, 0.5f, 0.75f},  // 1 - (1 - 0.5) (1 - t)
        {Ease::OutFlash, 0.4f, 0.4f},   // a dip, 1 - (1 - 0) 0.6
        {Ease::InOutFlash, 0.5f, 0.5f},
        {Ease::InOutFlash, 0.2f, 0.4f},  // peak under envelope 2t
        {Ease::InOutFlash, 0.8f, 0.6f},  // dip under envelope 2 - 2t
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        // No options are passed, so these rows also pin the defaults, among them the overshoot of
        // 1.70158, the period of 0.3 and the three flashes.
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(TweenEaseTest, UnsetIsOutQuad) {
    for (float t : {0.1f, 0.3f, 0.5f, 0.77f, 0.99f}) {
        // Exact equality holds if both names take the same path; a second, slightly different
        // formula could fail in the last digit.
        EXPECT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t)) << t;
    }
}

TEST(TweenEaseTest, OptionsShapeBackElasticAndFlash) {
    EaseOptions noOvershoot;
    noOvershoot.overshoot = 0;
    // With s = 0 the back formula t^2 ((s + 1) t - s) shrinks to t^3, which is 0.125 at 0.5.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, noOvershoot), 0.125f, 1e-6f);  // plain cubic

    // Amplitude 2, period 0.3: shift 0.3 / (2 pi) asin(1/2) = 0.025, and at
    // t = 0.5 the swing is 2 * 2^-5 * sin(pi/2) over 1.
    EaseOptions big;
    // The sine's angle is measured back from the end: (0.5 - 1 - 0.025) * 2 pi / 0.3 = -3.5 pi,
    // where the sine is 1. The swing is then 2 / 32 = 0.0625 above the target.
    big.amplitude = 2;
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.5f, big), 1.0625f, 1e-5f);
    EaseOptions slow;
    slow.period = 0.6f;  // shift 0.15: 1 + 2^-5 sin(-0.65 * 2 pi / 0.6) = 1 - 2^-6
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.5f, slow), 0.984375f, 1e-5f);

    EaseOptions one;
    one.flashes = 1;
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.3f, one), 0.3f, 1e-6f);  // a single stroke
    EaseOptions square;
    square.flashDecay = 2;
    // The decay is the power of the envelope: the wave is 0.5 at this point and 0.5^2 = 0.25,
    // which gives 0.125. With the default the envelope is t itself and the result is 0.25.
    EXPECT_NEAR(Evaluate(Ease::InFlash, 0.5f, square), 0.125f, 1e-6f);
}

}  // namespace
