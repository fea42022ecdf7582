#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ContentSizeFitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/GridLayoutGroup.h"
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"
#include "engine/scene/LayoutElement.h"
#include "engine/scene/LayoutRebuilder.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/LayoutUtility.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

// A child's place inside its parent, measured from the parent's top-left
// corner with y growing down: how a layout is described on paper.
struct Box {
    float x, y, width, height;
};

Box BoxInParent(const RectTransform& child) {
    const auto* parent = dynamic_cast<const RectTransform*>(child.Parent());
    const Rect pr = parent ? parent->GetRect() : Rect();
    const Vec3 lp = child.LocalPosition();
    const Rect r = child.GetRect();
    const float left = lp.x + r.x, bottom = lp.y + r.y;
    return {left - pr.x, (pr.y + pr.height) - (bottom + r.height), r.width, r.height};
}

void ExpectBox(const RectTransform& child, const Box& want) {
    const Box got = BoxInParent(child);
    SCOPED_TRACE(child.GetGameObject().Name());
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
}

// Content whose height depends on the width it is given, the way wrapped
// text does: `length` units of text in lines of the rect's width.
class WrappingContent final : public Component, public ILayoutElement {
public:
    float length = 300;
    float lineHeight = 20;
    float widthSeen = -1;
    void CalculateLayoutInputVertical() override { widthSeen = GetRectTransform()->Size().x; }
    float PreferredWidth() const override { return length; }
    float PreferredHeight() const override {
        return widthSeen > 0 ? std::ceil(length / widthSeen) * lineHeight : lineHeight;
    }
};

// Reports fixed sizes at the default priority, as an image or a label would.
class FixedContent final : public Component, public ILayoutElement {
public:
    float min = -1, preferred = -1, flexible = -1, preferredHeight = -1;
    float PreferredHeight() const override { return preferredHeight; }
    float MinWidth() const override { return min; }
    float PreferredWidth() const override { return preferred; }
    float FlexibleWidth() const override { return flexible; }
};

class LayoutTest : public ::testing::Test {
protected:
    // A top-level node of the given size, centred on its pivot.
    GameObject& Panel(const char* name, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.GetRectTransform()->SetSizeDelta(size);
        return o;
    }
    // A child with size hints (-1: none) and a size of its own.
    RectTransform& Child(GameObject& parent, const std::string& name, Vec2 preferred,
                         Vec2 min = {-1, -1}, Vec2 own = {30, 20}) {
        GameObject& o = scene.CreateObject(name, &parent);
        o.GetRectTransform()->SetSizeDelta(own);
        auto* e = o.AddComponent<LayoutElement>();
        e->SetPreferredWidth(preferred.x);
        e->SetPreferredHeight(preferred.y);
        e->SetMinWidth(min.x);
        e->SetMinHeight(min.y);
        return *o.GetRectTransform();
    }
    std::uint64_t Rebuilds() { return scene.Layout().RebuildCount(); }
    // A column stacking its rows at their own heights.
    GameObject& Column() {
        GameObject& column = Panel("column", {300, 400});
        auto* list = column.AddComponent<VerticalLayoutGroup>();
        list->SetChildControlHeight(false);
        list->SetChildForceExpandHeight(false);
        return column;
    }
    // A row as tall as its tallest tile, its tiles packed from the left.
    static GameObject& FittedRow(Scene& s, GameObject& column) {
        GameObject& row = s.CreateObject("row", &column);
        row.GetRectTransform()->SetSizeDelta({300, 10});
        row.AddComponent<HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
        row.AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        return row;
    }
    Scene scene;
};

TEST_F(LayoutTest, HorizontalRowOfThree) {
    struct Case {
        const char* name;
        float groupWidth;
        bool controlWidth, controlHeight, expandWidth, expandHeight, reverse;
        TextAnchor alignment;
        Box want[3];
    };
    // Group 400 x 100 (unless narrower), padding 10 left and right, 5 top
    // and bottom, spacing 8. Children prefer 50, 60, 70 wide and 40 tall
    // (at least 20 wide) and are 30 x 20 on their own.
    const Case cases[] = {
        {"sized, packed left",
         400,
         true,
         true,
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {{10, 5, 50, 40}, {68, 5, 60, 40}, {136, 5, 70, 40}}},
        {"sized, expanded",
         400,
         true,
         true,
         true,
         true,
         false,
         TextAnchor::UpperLeft,
         {{10, 5, 111.3333f, 90}, {129.3333f, 5, 121.3333f, 90}, {258.6667f, 5, 131.3333f, 90}}},
        {"own size, centred",
         400,
         false,
         false,
         false,
         false,
         false,
         TextAnchor::MiddleCenter,
         {{147, 40, 30, 20}, {185, 40, 30, 20}, {223, 40, 30, 20}}},
        // Expanded cells, each child centred in its cell at its own size.
        {"own size, expanded cells",
         400,
         false,
         false,
         true,
         false,
         false,
         TextAnchor::UpperCenter,
         {{55.6667f, 5, 30, 20}, {185, 5, 30, 20}, {314.3333f, 5, 30, 20}}},
        // 150 wide: between the minimum total (96) and the preferred (216).
        {"squeezed towards min",
         150,
         true,
         true,
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {{10, 5, 33.5f, 40}, {51.5f, 5, 38, 40}, {97.5f, 5, 42.5f, 40}}},
        {"reversed",
         400,
         true,
         true,
         false,
         false,
         true,
         TextAnchor::UpperLeft,
         {{156, 5, 50, 40}, {88, 5, 60, 40}, {10, 5, 70, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& row = Panel(c.name, {c.groupWidth, 100});
        auto* group = row.AddComponent<HorizontalLayoutGroup>();
        group->SetPadding({10, 10, 5, 5});
        group->SetSpacing(8);
        group->SetChildControlWidth(c.controlWidth);
        group->SetChildControlHeight(c.controlHeight);
        group->SetChildForceExpandWidth(c.expandWidth);
        group->SetChildForceExpandHeight(c.expandHeight);
        group->SetReverseArrangement(c.reverse);
        group->SetChildAlignment(c.alignment);
        RectTransform* kids[3] = {&Child(row, "a", {50, 40}, {20, -1}),
                                  &Child(row, "b", {60, 40}, {20, -1}),
                                  &Child(row, "c", {70, 40}, {20, -1})};
        scene.UpdateLayout();
        for (int i = 0; i < 3; ++i) ExpectBox(*kids[i], c.want[i]);
        scene.Destroy(&row);
    }
}

TEST_F(LayoutTest, VerticalGroupAlignsItsColumn) {
    struct Case {
        TextAnchor alignment;
        Box first, second;
    };
    // Group 200 x 300, spacing 10; children prefer 80 x 40 and 120 x 60.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 0, 80, 40}, {0, 50, 120, 60}},
        {TextAnchor::MiddleCenter, {60, 95, 80, 40}, {40, 145, 120, 60}},
        {TextAnchor::LowerRight, {120, 190, 80, 40}, {80, 240, 120, 60}},
        {TextAnchor::UpperRight, {120, 0, 80, 40}, {80, 50, 120, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        GameObject& column = Panel("column", {200, 300});
        auto* group = column.AddComponent<VerticalLayoutGroup>();
        group->SetSpacing(10);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        group->SetChildAlignment(c.alignment);
        RectTransform& first = Child(column, "first", {80, 40});
        RectTransform& second = Child(column, "second", {120, 60});
        first.SetPivot({0.5f, 0.5f});
        second.SetPivot({0, 0});
        scene.UpdateLayout();
        ExpectBox(first, c.first);
        ExpectBox(second, c.second);
        // Driven children hang from the parent's top-left corner; their own
        // pivots stay as they were.
        EXPECT_EQ(first.AnchorMin(), Vec2(0, 1));
        EXPECT_EQ(first.AnchorMax(), Vec2(0, 1));
        EXPECT_EQ(first.Pivot(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(second.Pivot(), Vec2(0, 0));
        // Its own sizes: the widest child, the sum of the heights.
        EXPECT_FLOAT_EQ(group->PreferredWidth(), 120);
        EXPECT_FLOAT_EQ(group->PreferredHeight(), 110);
        scene.Destroy(&column);
    }
}

TEST_F(LayoutTest, GridOfFiveInTwoColumns) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        GridLayoutGroup::Corner corner;
        Box want[5];
    };
    // Cells 100 x 50, spacing 10 x 5, padding 4 left and 6 top, in a
    // 300 x 300 node.
    const Case cases[] = {
        {"upper left",
         TextAnchor::UpperLeft,
         GridLayoutGroup::Corner::UpperLeft,
         {{4, 6, 100, 50},
          {114, 6, 100, 50},
          {4, 61, 100, 50},
          {114, 61, 100, 50},
          {4, 116, 100, 50}}},
        // The two used columns (210 wide) are centred in what the padding leaves.
        {"centred columns",
         TextAnchor::UpperCenter,
         GridLayoutGroup::Corner::UpperLeft,
         {{47, 6, 100, 50},
          {157, 6, 100, 50},
          {47, 61, 100, 50},
          {157, 61, 100, 50},
          {47, 116, 100, 50}}},
        {"from lower right",
         TextAnchor::UpperLeft,
         GridLayoutGroup::Corner::LowerRight,
         {{114, 116, 100, 50},
          {4, 116, 100, 50},
          {114, 61, 100, 50},
          {4, 61, 100, 50},
          {114, 6, 100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& node = Panel(c.name, {300, 300});
        auto* grid = node.AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 5});
        grid->SetPadding({4, 0, 6, 0});
        grid->SetConstraint(GridLayoutGroup::ConstraintKind::FixedColumnCount);
        grid->SetConstraintCount(2);
        grid->SetChildAlignment(c.alignment);
        grid->SetStartCorner(c.corner);
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 5; ++i) {
            // Hints do not matter to a grid: every cell gets the cell size.
            cells.push_back(&Child(node, "cell" + std::to_string(i), {500, 500}));
        }
        scene.UpdateLayout();
        for (int i = 0; i < 5; ++i) ExpectBox(*cells[static_cast<std::size_t>(i)], c.want[i]);
        EXPECT_FLOAT_EQ(grid->PreferredWidth(), 4 + 210);
        EXPECT_FLOAT_EQ(grid->PreferredHeight(), 6 + 3 * 55 - 5);
        scene.Destroy(&node);
    }
}

TEST_F(LayoutTest, FlexibleGridFitsColumnsToItsWidth) {
    GameObject& node = Panel("grid", {250, 400});
    auto* grid = node.AddComponent<GridLayoutGroup>();
    grid->SetCellSize({60, 60});
    grid->SetSpacing({20, 0});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(&Child(node, "cell" + std::to_string(i), {-1, -1}));
    scene.UpdateLayout();
    // 250 wide holds three 60-wide cells with 20 between them.
    ExpectBox(*cells[2], {160, 0, 60, 60});
    ExpectBox(*cells[3], {0, 60, 60, 60});
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 120);
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheChosenSize) {
    using Fit = ContentSizeFitter::FitMode;
    struct Case {
        const char* name;
        Fit horizontal, vertical;
        Vec2 size;
    };
    // A row with padding 5, spacing 10 and two children of min 20 x 10,
    // preferred 50 x 30: min 60 x 20, preferred 120 x 40. It starts 10 x 10.
    const Case cases[] = {
        {"unconstrained", Fit::Unconstrained, Fit::Unconstrained, {10, 10}},
        {"preferred", Fit::PreferredSize, Fit::PreferredSize, {120, 40}},
        {"min width", Fit::MinSize, Fit::PreferredSize, {60, 40}},
        {"width only", Fit::PreferredSize, Fit::Unconstrained, {120, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& bubble = Panel(c.name, {10, 10});
        auto* group = bubble.AddComponent<HorizontalLayoutGroup>();
        group->SetPadding({5, 5, 5, 5});
        group->SetSpacing(10);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        auto* fitter = bubble.AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(c.horizontal);
        fitter->SetVerticalFit(c.vertical);
        Child(bubble, "a", {50, 30}, {20, 10});
        Child(bubble, "b", {50, 30}, {20, 10});
        scene.UpdateLayout();
        EXPECT_NEAR(bubble.GetRectTransform()->Size().x, c.size.x, 1e-3);
        EXPECT_NEAR(bubble.GetRectTransform()->Size().y, c.size.y, 1e-3);
        scene.Destroy(&bubble);
    }
}

TEST_F(LayoutTest, FittedBubbleFollowsItsContent) {
    GameObject& bubble = Panel("bubble", {10, 10});
    auto* group = bubble.AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({5, 5, 5, 5});
    auto* fitter = bubble.AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform& label = Child(bubble, "label", {50, 30});
    scene.UpdateLayout();
    EXPECT_EQ(bubble.GetRectTransform()->Size(), Vec2(60, 40));

    label.GetGameObject().GetComponent<LayoutElement>()->SetPreferredWidth(200);
    scene.UpdateLayout();
    EXPECT_EQ(bubble.GetRectTransform()->Size(), Vec2(210, 40));
    Child(bubble, "second", {20, 80});
    scene.UpdateLayout();
    EXPECT_EQ(bubble.GetRectTransform()->Size(), Vec2(230, 90));
}

TEST_F(LayoutTest, HeightsAreMeasuredAtTheWidthJustSet) {
    // A column 100 wide holding "text" 300 units long in 20-unit lines; it
    // starts 300 wide, so a height measured before the width is set reads
    // one line instead of three.
    GameObject& column = Panel("column", {100, 10});
    auto* group = column.AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 4, 4});
    group->SetChildForceExpandHeight(false);
    column.AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    GameObject& label = scene.CreateObject("label", &column);
    label.GetRectTransform()->SetSizeDelta({300, 20});
    auto* text = label.AddComponent<WrappingContent>();
    scene.UpdateLayout();
    EXPECT_FLOAT_EQ(text->widthSeen, 100);
    ExpectBox(*label.GetRectTransform(), {0, 4, 100, 60});
    EXPECT_FLOAT_EQ(column.GetRectTransform()->Size().y, 68);
}

TEST_F(LayoutTest, ElementSizesTakeTheHighestPriorityWithAnOpinion) {
    struct Case {
        const char* name;
        float hintPreferred, hintMin;
        int hintPriority;
        bool hintEnabled;
        LayoutSizes want;
    };
    // The content reports min 10, preferred 200, flexible 0 at priority 0.
    const Case cases[] = {
        {"hint wins", 80, -1, 1, true, {10, 80, 0}},
        {"no opinion falls through", -1, -1, 1, true, {10, 200, 0}},
        {"lower priority loses", 80, -1, -1, true, {10, 200, 0}},
        {"equal priority takes the larger", 80, 30, 0, true, {30, 200, 0}},
        {"preferred never below min", 80, 150, 1, true, {150, 150, 0}},
        {"disabled hint is ignored", 80, -1, 1, false, {10, 200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& node = Panel(c.name, {10, 10});
        auto* content = node.AddComponent<FixedContent>();
        content->min = 10;
        content->preferred = 200;
        content->flexible = 0;
        auto* hint = node.AddComponent<LayoutElement>();
        hint->SetPreferredWidth(c.hintPreferred);
        hint->SetMinWidth(c.hintMin);
        hint->SetLayoutPriority(c.hintPriority);
        hint->SetEnabled(c.hintEnabled);
        const LayoutSizes got = LayoutUtility::GetSizes(node, Axis::Horizontal);
        EXPECT_FLOAT_EQ(got.min, c.want.min);
        EXPECT_FLOAT_EQ(got.preferred, c.want.preferred);
        EXPECT_FLOAT_EQ(got.flexible, c.want.flexible);
        scene.Destroy(&node);
    }
}

TEST_F(LayoutTest, LeftOutChildrenCloseTheGap) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> leaveOut;
        std::function<void(GameObject&)> bringBack;  // none: gone for good
    };
    const Case cases[] = {
        {"ignoreLayout",
         [](GameObject& o) { o.GetComponent<LayoutElement>()->SetIgnoreLayout(true); },
         [](GameObject& o) { o.GetComponent<LayoutElement>()->SetIgnoreLayout(false); }},
        {"inactive", [](GameObject& o) { o.SetActive(false); },
         [](GameObject& o) { o.SetActive(true); }},
        {"destroyed", [](GameObject& o) { o.GetScene().Destroy(&o); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& row = Panel("row", {400, 50});
        auto* group = row.AddComponent<HorizontalLayoutGroup>();
        group->SetSpacing(10);
        group->SetChildForceExpandWidth(false);
        RectTransform& a = Child(row, "a", {50, 50});
        RectTransform& b = Child(row, "b", {60, 50});
        RectTransform& last = Child(row, "c", {70, 50});
        scene.UpdateLayout();
        ExpectBox(last, {130, 0, 70, 50});

        const Box before = BoxInParent(b);
        c.leaveOut(b.GetGameObject());
        scene.UpdateLayout();
        ExpectBox(a, {0, 0, 50, 50});
        ExpectBox(last, {60, 0, 70, 50});
        if (b.IsAlive()) ExpectBox(b, before);  // a left-out child keeps its rect
        if (c.bringBack) {
            c.bringBack(b.GetGameObject());
            scene.UpdateLayout();
            ExpectBox(last, {130, 0, 70, 50});
        }
        scene.Destroy(&row);
    }
}

TEST_F(LayoutTest, NestedRowsInAColumnSettleInOnePass) {
    // A chat-like column (fits its height) of rows (fit their height to the
    // tallest child); one change deep inside redoes the whole column once.
    GameObject& column = Panel("column", {300, 10});
    auto* list = column.AddComponent<VerticalLayoutGroup>();
    list->SetSpacing(10);
    list->SetChildForceExpandHeight(false);
    column.AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> rows;
    std::vector<RectTransform*> cells;
    for (int r = 0; r < 2; ++r) {
        GameObject& row = scene.CreateObject("row" + std::to_string(r), &column);
        auto* h = row.AddComponent<HorizontalLayoutGroup>();
        h->SetSpacing(5);
        h->SetChildForceExpandWidth(false);
        h->SetChildForceExpandHeight(false);
        rows.push_back(row.GetRectTransform());
        for (int i = 0; i < 2; ++i)
            cells.push_back(&Child(row, "cell" + std::to_string(i), {40, 20.0f + 10 * i}));
    }
    scene.UpdateLayout();
    ExpectBox(*rows[0], {0, 0, 300, 30});
    ExpectBox(*rows[1], {0, 40, 300, 30});
    ExpectBox(*cells[3], {45, 0, 40, 30});
    EXPECT_FLOAT_EQ(column.GetRectTransform()->Size().y, 70);

    const auto before = Rebuilds();
    cells[0]->GetGameObject().GetComponent<LayoutElement>()->SetPreferredHeight(50);
    scene.UpdateLayout();
    EXPECT_EQ(Rebuilds(), before + 1);
    ExpectBox(*rows[0], {0, 0, 300, 50});
    ExpectBox(*rows[1], {0, 60, 300, 30});
    EXPECT_FLOAT_EQ(column.GetRectTransform()->Size().y, 90);
    EXPECT_FALSE(scene.Layout().HasDirty());
}

TEST_F(LayoutTest, ForceRebuildIsImmediateAndThePartsAboveCatchUp) {
    GameObject& column = Column();
    GameObject& row = FittedRow(scene, column);
    GameObject& tile = scene.CreateObject("tile", &row);
    auto* content = tile.AddComponent<FixedContent>();
    content->preferred = 70;
    content->preferredHeight = 40;
    RectTransform& below = Child(column, "below", {-1, -1}, {-1, -1}, {300, 50});
    scene.UpdateLayout();
    ExpectBox(below, {0, 40, 300, 50});

    // Content that changed without telling anyone, then a forced rebuild.
    content->preferredHeight = 60;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row.GetRectTransform());
    // The row and what is in it are right at once...
    ExpectBox(*tile.GetRectTransform(), {0, 0, 70, 60});
    EXPECT_FLOAT_EQ(row.GetRectTransform()->Size().y, 60);
    ExpectBox(below, {0, 40, 300, 50});
    // ...and the column that holds the row follows at the next update.
    EXPECT_TRUE(scene.Layout().HasDirty());
    scene.UpdateLayout();
    ExpectBox(below, {0, 60, 300, 50});
}

// A forced rebuild spends the marks inside the row (the next update does not
// go through them again), and the column above still hears of the new size.
TEST_F(LayoutTest, ForcedRebuildSpendsTheMarksInsideAndTheColumnFollows) {
    GameObject& column = Column();
    GameObject& row = FittedRow(scene, column);
    RectTransform& below = Child(column, "below", {-1, -1}, {-1, -1}, {300, 50});
    scene.UpdateLayout();
    ExpectBox(below, {0, 0, 300, 50});

    for (float tall : {40.0f, 25.0f}) {
        GameObject& tile = scene.CreateObject("tile", &row);
        auto* content = tile.AddComponent<FixedContent>();
        content->preferred = 70;
        content->preferredHeight = tall;
        tile.GetRectTransform()->SetSizeDelta({1, 1});
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row.GetRectTransform());
    EXPECT_FLOAT_EQ(row.GetRectTransform()->Size().y, 40);
    const std::uint64_t rebuilds = Rebuilds();
    scene.UpdateLayout();
    EXPECT_EQ(Rebuilds(), rebuilds + 1);  // the column; the row is done
    ExpectBox(below, {0, 40, 300, 50});
    ExpectBox(*row.GetRectTransform()->GetChild(1)->GetGameObject().GetRectTransform(),
              {70, 0, 70, 40});
}

// A template's nodes hand their layout marks over when the build ends: they
// come out where the same nodes made one by one do, fitters inside included.
TEST_F(LayoutTest, TemplatesBuiltIntoAGroupLayOutLikeNodesMadeOneByOne) {
    GameObject& column = Column();
    auto build = [](Scene& s, GameObject* at, float tall) {
        GameObject& row = FittedRow(s, *at);
        GameObject& tile = s.CreateObject("tile", &row);
        auto* content = tile.AddComponent<FixedContent>();
        content->preferred = 70;
        content->preferredHeight = tall;
        return row.GetRectTransform();
    };
    Template<RectTransform> rows([&](Scene& s, GameObject* at) { return build(s, at, 40); });
    RectTransform* first = rows.Instantiate(&column);
    RectTransform* byHand = build(scene, &column, 30);
    RectTransform* last = rows.Instantiate(&column);
    EXPECT_TRUE(scene.Layout().HasDirty());
    scene.UpdateLayout();
    ExpectBox(*first, {0, 0, 300, 40});
    ExpectBox(*byHand, {0, 40, 300, 30});
    ExpectBox(*last, {0, 70, 300, 40});
    ExpectBox(*last->GetChild(0)->GetGameObject().GetRectTransform(), {0, 0, 70, 40});
}

// A column lays out only from the first child that changed; whatever the
// change, the result must be the column laid out from scratch. The rows
// carry nothing that marks the layout on its own when hidden or removed
// (no layout element of the engine's), so only the change itself tells.
TEST_F(LayoutTest, ColumnChangedAtAnyRowComesOutAsLaidOutFromScratch) {
    GameObject& elsewhere = Panel("elsewhere", {100, 100});
    struct Case {
        const char* name;
        std::function<void(GameObject& column, std::vector<GameObject*>& rows)> change;
    };
    auto add = [this](GameObject& column, float height) {
        GameObject& row = scene.CreateObject("row", &column);
        auto* content = row.AddComponent<FixedContent>();
        content->preferred = 40;
        content->preferredHeight = height;
        return &row;
    };
    const Case cases[] = {
        {"first hidden", [](GameObject&, auto& rows) { rows[0]->SetActive(false); }},
        {"middle hidden", [](GameObject&, auto& rows) { rows[3]->SetActive(false); }},
        {"last hidden", [](GameObject&, auto& rows) { rows[5]->SetActive(false); }},
        {"middle removed", [this](GameObject&, auto& rows) { scene.Destroy(rows[2]); }},
        {"middle removed, one added",
         [&](GameObject& column, auto& rows) {
             scene.Destroy(rows[4]);
             add(column, 25);
         }},
        {"added at the end", [&](GameObject& column, auto&) { add(column, 25); }},
        {"moved up", [](GameObject&, auto& rows) { rows[4]->SetSiblingIndex(1); }},
        {"moved down", [](GameObject&, auto& rows) { rows[1]->SetSiblingIndex(4); }},
        {"moved to another parent",
         [&](GameObject&, auto& rows) { rows[2]->SetParent(&elsewhere); }},
        {"brought in from another parent",
         [&](GameObject& column, auto&) {
             GameObject& stranger = *add(elsewhere, 35);
             stranger.SetParent(&column);
         }},
        {"moved by hand, then one added",
         [&](GameObject& column, auto& rows) {
             rows[1]->GetRectTransform()->SetAnchoredPosition({3, -7});
             add(column, 25);
         }},
        // Not placed by the column, so laid out whenever the column's size
        // changes, here as the column grows with a row added.
        {"a backdrop that ignores the column, the column grown",
         [&](GameObject& column, auto&) {
             column.AddComponent<ContentSizeFitter>()->SetVerticalFit(
                 ContentSizeFitter::FitMode::PreferredSize);
             GameObject& backdrop = scene.CreateObject("backdrop", &column);
             backdrop.GetRectTransform()->Stretch();
             backdrop.AddComponent<LayoutElement>()->SetIgnoreLayout(true);
             backdrop.AddComponent<VerticalLayoutGroup>();
             add(backdrop, 30);
             scene.UpdateLayout();
             add(column, 25);
         }},
    };
    // Every node below the column, depth first.
    std::function<void(GameObject&, std::vector<RectTransform*>&)> below =
        [&below](GameObject& node, std::vector<RectTransform*>& out) {
            for (const auto& child : node.Children()) {
                out.push_back(child->GetRectTransform());
                below(*child, out);
            }
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& column = Panel("column", {200, 400});
        auto* list = column.AddComponent<VerticalLayoutGroup>();
        list->SetSpacing(4);
        list->SetChildForceExpandHeight(false);
        std::vector<GameObject*> rows;
        for (int i = 0; i < 6; ++i) rows.push_back(add(column, 10.0f * static_cast<float>(i + 1)));
        scene.UpdateLayout();
        c.change(column, rows);
        scene.UpdateLayout();
        std::vector<RectTransform*> nodes;
        below(column, nodes);
        std::vector<Box> stepwise;
        for (const RectTransform* node : nodes) stepwise.push_back(BoxInParent(*node));
        scene.Layout().RebuildAll(*column.GetRectTransform());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectBox(*nodes[i], stepwise[i]);
        }
        scene.Destroy(&column);
    }
}

TEST_F(LayoutTest, IdleFramesDoNoLayoutWork) {
    GameObject& column = Panel("column", {300, 400});
    column.AddComponent<VerticalLayoutGroup>();
    RectTransform& a = Child(column, "a", {50, 50});
    Child(column, "b", {50, 50});
    scene.UpdateLayout();
    // Driving the children raised no marks of its own.
    EXPECT_FALSE(scene.Layout().HasDirty());
    const auto settled = Rebuilds();
    scene.UpdateLayout();
    scene.Frame(0);
    scene.Frame(0);
    EXPECT_EQ(Rebuilds(), settled);

    // Moving a child without resizing it is no layout change either.
    a.GetGameObject().GetTransform().SetLocalScale({2, 2, 1});
    scene.Frame(0);
    EXPECT_EQ(Rebuilds(), settled);

    a.GetGameObject().GetComponent<LayoutElement>()->SetPreferredHeight(80);
    scene.Frame(0);
    scene.Frame(0);
    EXPECT_EQ(Rebuilds(), settled + 1);
}

TEST_F(LayoutTest, ResizingAPlainParentRedoesTheLayoutsStretchedInIt) {
    // Screen-like nesting: a plain panel, a plain stretched frame in it, a
    // stretched area in that with the group; only the panel is resized.
    GameObject& panel = Panel("panel", {400, 200});
    GameObject& frame = scene.CreateObject("frame", &panel);
    frame.GetRectTransform()->Stretch();
    GameObject& area = scene.CreateObject("area", &frame);
    area.GetRectTransform()->Stretch();
    auto* group = area.AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(true);
    RectTransform& a = Child(area, "a", {10, 10});
    RectTransform& b = Child(area, "b", {10, 10});
    scene.UpdateLayout();
    ExpectBox(b, {200, 0, 200, 200});

    panel.GetRectTransform()->SetSizeDelta({200, 100});
    scene.UpdateLayout();
    ExpectBox(a, {0, 0, 100, 100});
    ExpectBox(b, {100, 0, 100, 100});

    // A fixed-size child does not change with its parent: no rebuild.
    GameObject& fixed = scene.CreateObject("fixed", &panel);
    fixed.AddComponent<VerticalLayoutGroup>();
    scene.UpdateLayout();
    const auto before = Rebuilds();
    fixed.GetRectTransform()->SetAnchoredPosition({5, 5});
    panel.GetRectTransform()->SetSizeDelta({220, 100});
    scene.UpdateLayout();
    EXPECT_EQ(Rebuilds(), before + 1);  // the stretched area only
}

TEST_F(LayoutTest, GroupEnabledLaterLaysOutOnItsNextUpdate) {
    GameObject& row = Panel("row", {300, 50});
    auto* group = row.AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    group->SetEnabled(false);
    Child(row, "a", {50, 50});
    RectTransform& b = Child(row, "b", {50, 50});
    scene.UpdateLayout();
    const Box untouched = BoxInParent(b);
    EXPECT_NEAR(untouched.width, 30, 1e-3);  // its own size: nothing drove it

    group->SetEnabled(true);
    scene.UpdateLayout();
    ExpectBox(b, {50, 0, 50, 50});
}

}  // namespace
