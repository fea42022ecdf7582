/*
 * Checks the vertex strip that a line renderer builds from its points: pairs of vertices, left
 * then right of the direction of travel, half the thickness away on a straight run. The fixture
 * puts one line of thickness 10 on a canvas, and the tests set points and compare the strip or the
 * version counter. Cases cover merged points, corners, sharp turns and round caps.
 */
#include "engine/ui/UILineRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

class UILineRendererTest : public testing::Test {
protected:
    void SetUp() override {
        GameObject& canvas = _scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        _line = _scene.CreateObject("Line", &canvas).AddComponent<UILineRenderer>();
        _line->SetThickness(10);
    }

    Scene _scene;
    UILineRenderer* _line = nullptr;
};

void ExpectStrip(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    // A fatal assert in a helper leaves only the helper, which is enough here to keep the loop
    // below from indexing past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f);
    }
}

TEST_F(UILineRendererTest, IsNoRaycastTargetByDefault) {
    EXPECT_FALSE(_line->RaycastTarget());
}

TEST_F(UILineRendererTest, StripRunsAlongBothSidesOfTheLine) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        std::vector<Vec2> strip;  // left, right at each corner
    };
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"one point", {{3, 4}}, {}},
        {"both points on one emoji", {{3, 4}, {3, 4}}, {}},
        {"right", {{0, 0}, {100, 0}}, {{0, 5}, {0, -5}, {100, 5}, {100, -5}}},
        {"up", {{0, 0}, {0, 50}}, {{-5, 0}, {5, 0}, {-5, 50}, {5, 50}}},
        {"repeated point merged",
         {{0, 0}, {100, 0}, {100, 0}},
         {{0, 5}, {0, -5}, {100, 5}, {100, -5}}},
        // The inner corner is mitred: 5 * sqrt(2) along the bisector.
        {"right then up",
         {{0, 0}, {100, 0}, {100, 100}},
         {{0, 5}, {0, -5}, {95, 5}, {105, -5}, {95, 100}, {105, 100}}},
        {"straight through a middle point",
         {{0, 0}, {50, 0}, {100, 0}},
         {{0, 5}, {0, -5}, {50, 5}, {50, -5}, {100, 5}, {100, -5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _line->SetPoints(c.points);
        ExpectStrip(_line->Strip(), c.strip);
    }
}

// A round-capped line is a capsule: every vertex lies on its outline, the
// strip starts and ends at the tips, and each pair keeps the left side first.
TEST_F(UILineRendererTest, RoundCapsCloseBothEndsWithHalfDiscs) {
    _line->SetRoundCaps(true);
    _line->SetPoints({{0, 0}, {100, 0}});
    const std::vector<Vec2> strip = _line->Strip();
    // Four vertices belong to the line's two ends; the remaining 4 * kCapSlices are shared by the
    // two caps.
    ASSERT_EQ(strip.size(), 4u + 4u * UILineRenderer::kCapSlices);
    EXPECT_NEAR(strip.front().x, -5, 1e-4f);
    EXPECT_NEAR(strip.back().x, 105, 1e-4f);
    for (std::size_t i = 0; i < strip.size(); i += 2) {
        SCOPED_TRACE(i);
        for (Vec2 p : {strip[i], strip[i + 1]}) {
            // The nearest point of the segment is found by clamping x, so a tip at (-5, 0) is
            // measured from (0, 0) and gives exactly 5, the radius.
            const float nearest = std::clamp(p.x, 0.0f, 100.0f);
            EXPECT_NEAR(std::hypot(p.x - nearest, p.y), 5, 1e-3f);
        }
        EXPECT_GE(strip[i].y, strip[i + 1].y);
    }
    _line->SetPoints({{3, 4}, {3, 4}});
    EXPECT_TRUE(_line->Strip().empty());
}

TEST_F(UILineRendererTest, SharpTurnsCapTheMitre) {
    // Almost straight back: the true mitre would be enormous.
    _line->SetPoints({{0, 0}, {100, 0}, {0, 1}});
    const auto strip = _line->Strip();
    ASSERT_EQ(strip.size(), 6u);
    const Vec2 corner = strip[2] - Vec2(100, 0);
    // The arms meet at about 0.01 radians, so an uncapped mitre would reach about 5 / sin(0.005) =
    // 1000 units.
    EXPECT_NEAR(corner.Length(), UILineRenderer::kMiterLimit * 5, 1e-3f);

    // Exactly back: squared off across the line.
    _line->SetPoints({{0, 0}, {100, 0}, {50, 0}});
    // After the turn the travel is leftwards, so the left side is now below the line and the last
    // pair starts with -5.
    ExpectStrip(_line->Strip(), {{0, 5}, {0, -5}, {100, 5}, {100, -5}, {50, -5}, {50, 5}});
}

TEST_F(UILineRendererTest, ChangesBumpTheVersionAndOutOfRangeIsIgnored) {
    _line->SetPoints({{0, 0}, {10, 0}});
    auto version = _line->Version();
    _line->SetPoint(1, {20, 0});  // the finger moved
    EXPECT_GT(_line->Version(), version);
    EXPECT_EQ(_line->Points()[1], Vec2(20, 0));

    version = _line->Version();
    // None of these five calls may change anything: equal values are dropped, and index 2 is one
    // past the end, so SetPoint does not append. One version check afterwards covers them all.
    _line->SetPoint(1, {20, 0});
    _line->SetPoint(2, {1, 1});
    _line->SetPoint(-1, {1, 1});
    _line->SetPoints({{0, 0}, {20, 0}});
    _line->SetThickness(10);
    EXPECT_EQ(_line->Version(), version);
    EXPECT_EQ(_line->PointCount(), 2);

    _line->SetThickness(2);
    EXPECT_GT(_line->Version(), version);
}

}  // namespace
