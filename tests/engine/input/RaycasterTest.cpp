/*
 * Checks which objects Raycaster::RaycastAll returns for a screen point, and in what order: the
 * one drawn last comes first. Most checks are rows of one table: each builds a fresh Tree, applies
 * a change to it, casts at a point and compares the names of the hits. Separate tests cover a
 * graphic with its own hit test, a node with two graphics, and canvas scaling.
 */
#include "engine/input/Raycaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/input/InputTestSupport.h"

using namespace Engine;
using InputTesting::Box;

namespace {

// Back (0,0 200x200) holds Mid (50,50 100x100), which holds Top; Top pokes
// out of Mid on the right (Top spans 60..180 x 60..100 in screen pixels).
// Side is a second root drawn after Back, overlapping its top-right corner.
struct Tree {
    // Has to stay the first member: members are initialised in declaration order, and the boxes
    // below are created in this scene and under each other.
    Scene scene;
    GameObject& back = Box(scene, "Back", nullptr, {0, 0, 200, 200});
    GameObject& mid = Box(scene, "Mid", &back, {50, 50, 100, 100});
    GameObject& top = Box(scene, "Top", &mid, {10, 10, 120, 40});
    GameObject& side = Box(scene, "Side", nullptr, {150, 150, 100, 100});
};

// Names let the table state its expectations before any tree exists, and they make a failed
// comparison readable.
std::vector<std::string> Names(const std::vector<GameObject*>& hits) {
    std::vector<std::string> out;
    for (GameObject* o : hits) out.push_back(o->Name());
    return out;
}

struct Case {
    const char* name;
    // May be null, which leaves the tree as built; the test checks for that because calling an
    // empty std::function throws.
    std::function<void(Tree&)> change;
    Vec2 point;
    std::vector<std::string> expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class RaycasterCases : public ::testing::TestWithParam<Case> {};

TEST_P(RaycasterCases, HitsTopFirst) {
    const Case& c = GetParam();
    Tree tree;
    if (c.change) c.change(tree);
    EXPECT_EQ(Names(Raycaster::RaycastAll(tree.scene, c.point)), c.expected);
}

// Tip pokes out of Top and out of Back (190..230 x 60..80); Back clips,
// Mid's mask is off.
void TipUnderTwoMasks(Tree& t) {
    // Tip starts 130 right of Top's left edge at 60, so at 190, beyond both Top (ends at 180) and
    // Mid (ends at 150). At x 210 it is outside Back's 200 and gets clipped; at x 195 it is inside
    // Back and is hit.
    Box(t.scene, "Tip", &t.top, {130, 0, 40, 20});
    t.back.AddComponent<RectMask2D>();
    // If this mask still counted while disabled, the probe at x 195 would lose Tip, since Mid ends
    // at 150.
    t.mid.AddComponent<RectMask2D>()->SetEnabled(false);
}

// Expected names run from topmost to bottommost. The point (170, 80) recurs because it lies in Top
// (60..180) but outside Mid (50..150), so it shows whether Mid clips its child; (70, 70) lies in
// Top, Mid and Back alike.
const Case kCases[] = {
    {"NestedAreTopFirst", nullptr, {70, 70}, {"Top", "Mid", "Back"}},
    {"OnlyWhatContainsThePoint", nullptr, {20, 20}, {"Back"}},
    {"NothingThere", nullptr, {300, 20}, {}},
    {"LaterRootDrawsOnTop", nullptr, {180, 180}, {"Side", "Back"}},
    {"ChildOutsideItsParentStillHitsWithoutAMask", nullptr, {170, 80}, {"Top", "Back"}},
    {"MaskClipsChildrenOutsideIt",
     [](Tree& t) { t.mid.AddComponent<RectMask2D>(); },
     {170, 80},
     {"Back"}},
    {"MaskKeepsChildrenInsideIt",
     [](Tree& t) { t.mid.AddComponent<RectMask2D>(); },
     {70, 70},
     {"Top", "Mid", "Back"}},
    {"DisabledMaskClipsNothing",
     [](Tree& t) { t.mid.AddComponent<RectMask2D>()->SetEnabled(false); },
     {170, 80},
     {"Top", "Back"}},
    {"MaskDoesNotClipItsOwnNode",
     [](Tree& t) { t.top.AddComponent<RectMask2D>(); },
     {170, 80},
     {"Top", "Back"}},
    {"OuterMaskClipsThroughADisabledInnerOne", TipUnderTwoMasks, {210, 70}, {}},
    {"InsideTheOuterMaskTheDisabledInnerOneClipsNothing",
     TipUnderTwoMasks,
     {195, 70},
     {"Tip", "Back"}},
    {"NotARaycastTarget",
     [](Tree& t) { t.mid.GetComponent<Graphic>()->SetRaycastTarget(false); },
     {70, 70},
     {"Top", "Back"}},
    {"DisabledGraphic",
     [](Tree& t) { t.top.GetComponent<Graphic>()->SetEnabled(false); },
     {70, 70},
     {"Mid", "Back"}},
    {"InactiveSubtree", [](Tree& t) { t.mid.SetActive(false); }, {70, 70}, {"Back"}},
    {"NodeWithoutGraphicIsNotHitButItsChildrenAre",
     [](Tree& t) { t.scene.Destroy(t.mid.GetComponent<Graphic>()); },
     {70, 70},
     {"Top", "Back"}},
    {"GroupNotBlockingLetsThePointerThroughItsSubtree",
     [](Tree& t) { t.mid.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
     {70, 70},
     {"Back"}},
    {"DisabledGroupBlocksAsUsual",
     [](Tree& t) {
         // The flag is switched off before the group is disabled, so the hits come back only if a
         // disabled group's setting is ignored.
         auto* g = t.mid.AddComponent<CanvasGroup>();
         g->SetBlocksRaycasts(false);
         g->SetEnabled(false);
     },
     {70, 70},
     {"Top", "Mid", "Back"}},
    {"LaterSiblingWins",
     [](Tree& t) {
         // Created after Mid under the same parent, so it is drawn after Mid's whole subtree and
         // beats even the deeper Top.
         Box(t.scene, "Over", &t.back, {55, 55, 30, 30});
     },
     {70, 70},
     {"Over", "Top", "Mid", "Back"}},
    {"SiblingOrderCounts",
     [](Tree& t) {
         // Index 0 puts it before Mid: below Mid and Top, yet still above its parent Back.
         Box(t.scene, "Under", &t.back, {55, 55, 30, 30}).SetSiblingIndex(0);
     },
     {70, 70},
     {"Top", "Mid", "Under", "Back"}},
    {"DestroyedThisFrame", [](Tree& t) { t.scene.Destroy(&t.top); }, {70, 70}, {"Mid", "Back"}},
    {"ScaleOfAParentMovesTheHitArea",
     [](Tree& t) {
         // Doubling Back makes it span 0..400, Mid 100..300 and Top 120..360 x 120..200. The point
         // (240, 240) is thus in Mid and above Top; Side is a root of its own, so it stays at
         // 150..250 and is hit as well.
         t.back.GetTransform().SetLocalScale({2, 2, 1});
     },
     {240, 240},
     {"Side", "Mid", "Back"}},
};

INSTANTIATE_TEST_SUITE_P(Raycaster, RaycasterCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Becomes part of the test's name, so case names must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// A graphic with a hit area of its own (a circle), for Raycast overrides.
class Round : public Graphic {
public:
    // For the 100x100 box below, the centre is (50, 50). The point (5, 5) is about 63.6 away, so
    // it misses although the rectangle contains it.
    bool Raycast(Vec2 p) const override {
        Vec2 c = GetRectTransform()->WorldRect().Center();
        return (p - c).Length() <= 50;
    }
};

TEST(Raycaster, UsesTheGraphicsOwnHitTest) {
    Scene scene;
    GameObject& o = scene.CreateObject("Round");
    o.GetRectTransform()->Place({0, 0}, {100, 100}, {0, 0});
    o.AddComponent<Round>();
    EXPECT_EQ(Names(Raycaster::RaycastAll(scene, {50, 50})), std::vector<std::string>{"Round"});
    EXPECT_TRUE(
        Raycaster::RaycastAll(scene, {5, 5}).empty());  // a corner of the rect, outside the circle
}

TEST(Raycaster, AnObjectWithTwoGraphicsIsListedOnce) {
    Scene scene;
    GameObject& o = Box(scene, "Two", nullptr, {0, 0, 10, 10});
    // Box has already added one Graphic, so the point hits two graphics on the same node.
    o.AddComponent<Graphic>();
    EXPECT_EQ(Raycaster::RaycastAll(scene, {5, 5}).size(), 1u);
}

TEST(Raycaster, CanvasUnitsBecomeScreenPixels) {
    // 1080x1920 reference on a 540x960 screen: half a pixel per unit.
    Scene scene;
    GameObject& canvasNode = scene.CreateObject("Canvas");
    canvasNode.AddComponent<Canvas>()->SetScreenSize({540, 960});
    GameObject& cell = scene.CreateObject("Cell", &canvasNode);
    // 100..300 canvas units become 50..150 pixels, so 75 hits while 160 and 40 fall just outside
    // on either side.
    cell.GetRectTransform()->Place({0, 0}, {200, 200}, {100, 100});
    cell.AddComponent<Graphic>();
    EXPECT_EQ(Names(Raycaster::RaycastAll(scene, {75, 75})), std::vector<std::string>{"Cell"});
    EXPECT_TRUE(Raycaster::RaycastAll(scene, {160, 160}).empty());
    EXPECT_TRUE(Raycaster::RaycastAll(scene, {40, 40}).empty());
}

}  // namespace
