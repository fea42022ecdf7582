/*
 * Checks how anchors, pivots, scales and parents combine into positions on screen. The nodes hang
 * below a canvas that turns 1080 x 1920 units into 540 x 960 pixels, so world values are in pixels
 * and local ones in units. The tests set a node's placement and read the derived values straight
 * away without running a frame, so these must be up to date on every read.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

// A 540 x 960 screen with a 1080 x 1920 reference: scale 0.5.
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& root = scene.CreateObject("Canvas");
        canvas = root.AddComponent<Canvas>();
        canvas->SetReferenceResolution({1080, 1920});
        canvas->SetScreenSize({540, 960});
        canvasNode = &root;
    }
    // Returns a reference to a transform the scene owns. Nodes without a given parent go under the
    // canvas, where they also count as siblings of each other.
    RectTransform& Node(const char* name, GameObject* parent = nullptr) {
        return *scene.CreateObject(name, parent ? parent : canvasNode).GetRectTransform();
    }
    Scene scene;
    Canvas* canvas = nullptr;
    GameObject* canvasNode = nullptr;
};

// Both fits agree at first: 540 / 1080 and 960 / 1920 are 0.5. At 1080 x 960 they are 1 and 0.5,
// and the blend is their geometric mean, about 0.707, not the average 0.75.
TEST_F(TransformTest, CanvasScalesToTheScreen) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->Width(), 1080);
    ExpectRect(canvasNode->GetRectTransform()->WorldRect(), 0, 0, 540, 960);
    // A wider screen with match 0.5 lands between the width and height fits.
    canvas->SetScreenSize({1080, 960});
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(0.5f), 1e-5);
}

// Size is the anchor span plus sizeDelta, and the pivot sits at the anchored offset from the
// anchors. For "top-left" the pivot lands at (20, 1900) units, so the rect covers x 20 to 120 and
// y 1800 to 1900, which halves to {10, 900, 50, 50}.
TEST_F(TransformTest, AnchorsAndPivotGiveTheWorldRect) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect world;  // pixels, y up
    };
    const Case cases[] = {
        // Centred 200 x 100 canvas units: 100 x 50 pixels around the centre.
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {220, 455, 100, 50}},
        // Top-left corner, pivot top-left, 20 units in and down.
        {"top-left", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 100}, {10, 900, 50, 50}},
        // Stretched across the width with 40 units of margin, 300 tall at the bottom.
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-80, 300}, {20, 0, 500, 150}},
        // Full stretch, pivot irrelevant to the rect.
        {"fill", {0, 0}, {1, 1}, {0.2f, 0.9f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = Node(c.name);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchored);
        rt.SetSizeDelta(c.sizeDelta);
        ExpectRect(rt.WorldRect(), c.world.x, c.world.y, c.world.width, c.world.height);
    }
}

TEST_F(TransformTest, NestedRectsAndLocalScale) {
    RectTransform& panel = Node("panel");
    panel.Place({0.5f, 0.5f}, {400, 400});
    panel.SetLocalScale({2, 2, 1});
    RectTransform& child = Node("child", &panel.GetGameObject());
    child.Place({1, 1}, {100, 50});  // top-right corner of the panel
    // Panel: 400 units * 0.5 px * 2 = 400 px square around (270, 480).
    ExpectRect(panel.WorldRect(), 70, 280, 400, 400);
    // The child takes on both the canvas scale and the panel's: 100 * 0.5 * 2 = 100 pixels wide.
    // The panel's top-right corner is at (470, 680), and the child lies inside it, so its left is
    // 370 and its bottom 630.
    ExpectRect(child.WorldRect(), 370, 630, 100, 50);
    // A node's position is its pivot, which is the origin of its own local space, so the way back
    // must give zero through both scales.
    Vec3 back = child.InverseTransformPoint(child.Position());
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

// Local position counts from the parent's pivot and anchored position from the anchor. The anchor
// here is the canvas's lower left corner, 540 and 960 units from that pivot, so setting one must
// shift the other by this much.
TEST_F(TransformTest, LocalPositionAndAnchoredPositionAgree) {
    RectTransform& rt = Node("n");
    rt.Place({0, 0}, {100, 100});
    rt.SetLocalPosition({10, 20, 0});
    // The canvas rect is 1080 x 1920 units around its pivot.
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().x, 10 + 540);
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().y, 20 + 960);
    EXPECT_FLOAT_EQ(rt.LocalPosition().x, 10);
    rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(rt.Size().x, 300);
}

TEST_F(TransformTest, SetParentKeepsOrDropsTheWorldPosition) {
    RectTransform& a = Node("a");
    a.Place({0, 0}, {100, 100}, {100, 100});
    RectTransform& b = Node("b");
    b.Place({1, 1}, {100, 100}, {-100, -100});
    b.SetLocalScale({2, 2, 1});
    RectTransform& moving = Node("moving", &a.GetGameObject());
    moving.Place({0.5f, 0.5f}, {10, 10}, {5, 5});
    const Vec3 world = moving.Position();

    moving.SetParent(&b, true);
    EXPECT_EQ(moving.Parent(), &b);
    EXPECT_NEAR(moving.Position().x, world.x, 1e-3);
    EXPECT_NEAR(moving.Position().y, world.y, 1e-3);
    // Node b has a world scale of 0.5 * 2 = 1, so the moved node needs a local scale of 0.5 to
    // keep its size on screen.
    EXPECT_NEAR(moving.LossyScale().x, 0.5f, 1e-5);  // unchanged on screen

    RectTransform& other = Node("other", &a.GetGameObject());
    other.Place({0.5f, 0.5f}, {10, 10}, {5, 5});
    const Vec2 anchored = other.AnchoredPosition();
    other.SetParent(&b, false);
    EXPECT_EQ(other.AnchoredPosition(), anchored);  // same local place, new parent
    // Without keeping the world place, the local scale stays 1 and b's doubling shows: 0.5 * 2 =
    // 1.
    EXPECT_NEAR(other.LossyScale().x, 1.0f, 1e-5);
    EXPECT_EQ(b.ChildCount(), 2);
    EXPECT_EQ(a.ChildCount(), 0);
}

// The order starts as x, y, z. It becomes z, x, y, then z, y, x, and the negative index, taken as
// 0, gives y, z, x.
TEST_F(TransformTest, SiblingOrderAndPlainNodes) {
    GameObject& parent = *canvasNode;
    RectTransform& x = Node("x");
    RectTransform& y = Node("y");
    RectTransform& z = Node("z");
    z.SetAsFirstSibling();
    EXPECT_EQ(z.GetSiblingIndex(), 0);
    EXPECT_EQ(parent.Child(1)->Name(), "x");
    x.SetAsLastSibling();
    EXPECT_EQ(parent.Child(2)->Name(), "x");
    y.SetSiblingIndex(-5);  // clamped
    EXPECT_EQ(parent.Child(0)->Name(), "y");

    // The last argument asks for a node with a plain transform, so GetRectTransform gives null.
    // Such a node has no anchors, but the canvas scale still applies: 3 and 4 units become 1.5 and
    // 2 pixels.
    GameObject& plain = scene.CreateObject("plain", canvasNode, true);
    EXPECT_EQ(plain.GetRectTransform(), nullptr);
    plain.GetTransform().SetLocalPosition({3, 4, 0});
    // A plain node's local origin is its parent's pivot.
    EXPECT_NEAR(plain.GetTransform().Position().x, 270 + 1.5f, 1e-4);
    EXPECT_NEAR(plain.GetTransform().Position().y, 480 + 2.0f, 1e-4);
}

}  // namespace
