#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

namespace {

TEST(TweenCurveTest, EvaluatesHermitePiecesAndHoldsOutside) {
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    // Rises 0 -> 1 with flat ends, then falls linearly to 0 over two seconds.
    const AnimationCurve hill({{1, 1, 0, -0.5f}, {0, 0, 0, 0}, {3, 0, -0.5f, 0}});
    struct Case {
        const char* name;
        const AnimationCurve* curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        {"smooth quarter", &smooth, 0.25f, 0.15625f},  // 3u^2 - 2u^3
        {"smooth half", &smooth, 0.5f, 0.5f},
        {"smooth before", &smooth, -1, 0},
        {"smooth after", &smooth, 7, 1},
        {"line inside", &line, 0.5f, 1},
        {"line at end", &line, 2, 4},
        {"line after", &line, 3, 4},
        {"hill at a key", &hill, 1, 1},
        {"hill rising", &hill, 0.5f, 0.5f},
        {"hill falling", &hill, 2, 0.5f},  // linear tangents: a straight line
        {"hill after", &hill, 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-6f) << c.name;
    }
}

TEST(TweenCurveTest, TangentsShapeThePiece) {
    // Leaving with slope 3 from (0, 0) to (1, 1) arriving flat:
    // h10 at u = 0.5 is 0.125, so the value is 0.5 + 3 * 0.125.
    const AnimationCurve curve({{0, 0, 0, 3}, {1, 1, 0, 0}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.875f, 1e-6f);
    // Tangents are per unit of time: stretching the piece keeps its shape.
    const AnimationCurve wide({{0, 0, 0, 1.5f}, {2, 1, 0, 0}});
    EXPECT_NEAR(wide.Evaluate(1), 0.875f, 1e-6f);
}

TEST(TweenCurveTest, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0, 2, 0, inf}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 2);
    EXPECT_EQ(step.Evaluate(1), 5);
}

TEST(TweenCurveTest, FewKeysAndAddedKeys) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    EXPECT_EQ(AnimationCurve({{0.3f, 7, 1, 1}}).Evaluate(-3), 7);
    EXPECT_EQ(AnimationCurve({{0.3f, 7, 1, 1}}).Evaluate(3), 7);

    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey({1, 1, 1, 1}), 0u);
    EXPECT_EQ(curve.AddKey({0, 0, 1, 1}), 0u);  // goes before
    EXPECT_EQ(curve.AddKey({2, 2, 1, 1}), 2u);
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_NEAR(curve.Evaluate(1.5f), 1.5f, 1e-6f);
}

}  // namespace
