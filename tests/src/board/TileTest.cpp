/*
 * Checks the letter tile and the emoji choice one call at a time: how a tile is created, which
 * outline a verdict gives it, where it lands in a cell or back in the pool, and how it goes away.
 * Tiles and cells come from the BoardUnitsTest helpers, and each test then calls the component
 * directly and reads its fields and scene node. No frames are stepped here, so each expected
 * effect must already be in place when the call returns.
 */
#include "src/board/ControlableLetter.h"

#include <gtest/gtest.h>

#include "src/board/EmojiControllable.h"
#include "tests/src/board/BoardFixture.h"

using namespace Engine;
using BoardTest::BoardUnitsTest;
using State = ControlableLetter::OutLineState;

namespace {

// Green and Red are read separately so that a test can tell no outline from both showing at once.
bool Green(const ControlableLetter* t) {
    return t->_greenOutline->ActiveSelf();
}
bool Red(const ControlableLetter* t) {
    return t->_redOutline->ActiveSelf();
}

TEST_F(BoardUnitsTest, ALetterTileShowsItsLetterAndReturnsToWhereItWasMade) {
    ControlableLetter* tile =
        ControlableLetter::InstantiateLetter(tileTemplate, u'A', answersNode());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetGameObject().Parent(), answers);
    EXPECT_EQ(tile->CorrespondingLetter(), u'A');
    EXPECT_EQ(tile->_letterHolder->GetText(), u"A");
    EXPECT_FALSE(tile->_emojiHolder->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tile->Cell);
    auto* drag = tile->GetComponent<DragAndDrop>();
    // The drag component must remember the creation parent and position from the start, before any
    // drag has happened.
    EXPECT_EQ(drag->PrevParent(), answersNode());
    EXPECT_EQ(drag->PrevPos(), Vec3(0, 0, 0));
}

TEST_F(BoardUnitsTest, APreplacedTileSitsAtItsPositionAndKnowsItsCell) {
    Cell* cell = NewCell(u'A');
    const Vec3 at{0, 12, 0};
    // The anchored position takes x and y of the Vec3, while the drag component keeps all three
    // values.
    ControlableLetter* tile = ControlableLetter::InstantiateLetter(
        tileTemplate, u'A', &cell->GetTransform(), cell, at, &cat);
    EXPECT_EQ(tile->Cell.Get(), cell);
    EXPECT_EQ(tile->GetRectTransform()->AnchoredPosition(), Vec2(0, 12));
    EXPECT_EQ(tile->GetComponent<DragAndDrop>()->PrevPos(), at);
    EXPECT_EQ(tile->GetComponent<DragAndDrop>()->PrevParent(), &cell->GetTransform());
}

TEST_F(BoardUnitsTest, AnEmojiTileShowsItsPictureAndKeepsItsLetterHidden) {
    ControlableLetter* tile = NewTile(u'Y', &cat);
    EXPECT_EQ(tile->CorrespondingLetter(), u'Y');
    // The text is empty but CorrespondingLetter still answers u'Y', so a picture tile can be
    // matched by letter like any other.
    EXPECT_EQ(tile->_letterHolder->GetText(), u"");
    EXPECT_TRUE(tile->_emojiHolder->GetGameObject().ActiveSelf());
    EXPECT_EQ(tile->CurrentEmoji(), &cat);
}

TEST_F(BoardUnitsTest, OutlineFollowsTheVerdict) {
    struct Case {
        bool finishGame, isHolding, isHoldingRight;
        bool green, red, animated;
    };
    // Not holding gives no outline, even with isHoldingRight set (last row). Holding gives green,
    // except when the game is finished and the tile is wrong: only {true, true, false} turns red.
    const Case cases[] = {
        {true, true, true, true, false, false},   {true, true, false, false, true, true},
        {false, true, false, true, false, false}, {false, false, false, false, false, false},
        {true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        ControlableLetter* tile = NewTile(u'A');
        tile->ChangeOutLineState(State::Red);  // a stale outline must go
        tile->ChangeBackgroundColor(c.finishGame, c.isHolding, c.isHoldingRight);
        const std::string name = std::to_string(c.finishGame) + std::to_string(c.isHolding) +
                                 std::to_string(c.isHoldingRight);
        EXPECT_EQ(Green(tile), c.green) << name;
        EXPECT_EQ(Red(tile), c.red) << name;
        // Read before any frame runs, so this sees the scale the red animation starts from. Every
        // row was set to Red above, yet only the second may be left at this scale.
        const bool snapped = tile->GetTransform().LocalScale() == BoardTest::kRedStartScale;
        EXPECT_EQ(snapped, c.animated) << name;
    }
}

TEST_F(BoardUnitsTest, OutLineStateTable) {
    struct Case {
        State state;
        bool green, red;
    };
    const Case cases[] = {
        {State::None, false, false},
        {State::Green, true, false},
        {State::Red, false, true},
        {static_cast<State>(7), true, false},  // unknown: unchanged from Green
    };
    // One tile serves all rows, so each row also tests the change from the state before it.
    ControlableLetter* tile = NewTile(u'A');
    tile->ChangeOutLineState(State::Green);
    for (const Case& c : cases) {
        // The row before leaves the tile Red; without going back to Green first, "unchanged" would
        // show red and the row would fail.
        if (c.state == static_cast<State>(7)) tile->ChangeOutLineState(State::Green);
        tile->ChangeOutLineState(c.state);
        EXPECT_EQ(Green(tile), c.green) << static_cast<int>(c.state);
        EXPECT_EQ(Red(tile), c.red) << static_cast<int>(c.state);
    }
}

TEST_F(BoardUnitsTest, DropAnchorsAtTheCentreAndPutsTheTileLast) {
    ControlableLetter* first = NewTile(u'A');
    NewTile(u'B');
    Cell* cell = NewCell(u'A');
    // Off-centre anchors to begin with, so the checks below pass only if Drop itself resets them.
    first->GetRectTransform()->SetAnchors({0, 0}, {0, 1});
    first->Drop(&cell->GetTransform(), {3, 4, 9});
    EXPECT_EQ(first->GetGameObject().Parent(), &cell->GetGameObject());
    EXPECT_EQ(first->GetRectTransform()->AnchorMin(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(first->GetRectTransform()->AnchorMax(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(first->GetRectTransform()->AnchoredPosition(), Vec2(3, 4));
    EXPECT_EQ(first->GetGameObject().SiblingIndex(), cell->GetGameObject().ChildCount() - 1);
}

TEST_F(BoardUnitsTest, DropToPoolClearsTheOutlineAndEndsLastInThePool) {
    ControlableLetter* a = NewTile(u'A');
    // With a second tile in the pool, moving to the end is visible: the first goes from index 0 to
    // 1.
    NewTile(u'B');
    // Already in the pool: it still moves to the end.
    a->ChangeOutLineState(State::Red);
    a->GetRectTransform()->SetAnchoredPosition({40, 40});
    a->DropToPool(answersNode());
    EXPECT_EQ(a->GetGameObject().SiblingIndex(), 1);
    EXPECT_EQ(a->GetRectTransform()->AnchoredPosition(), Vec2(0, 0));
    EXPECT_FALSE(Red(a));
    EXPECT_FALSE(Green(a));

    Cell* cell = NewCell(u'C');
    ControlableLetter* c = NewTile(u'C');
    cell->OnDrop(c, c->GetComponent<DragAndDrop>(), false);
    // Asserted because the last check proves nothing unless the outline was showing before the
    // return.
    ASSERT_TRUE(Green(c));
    c->DropToPool(answersNode());
    EXPECT_EQ(c->GetGameObject().Parent(), answers);
    EXPECT_EQ(c->GetGameObject().SiblingIndex(), answers->ChildCount() - 1);
    EXPECT_FALSE(Green(c));
}

TEST_F(BoardUnitsTest, DestroyingATileTakesItOutAtOnce) {
    ControlableLetter* tile = NewTile(u'A');
    // The Ref shows the destruction by turning false; the raw pointer must not be used after
    // DestroyCell.
    Ref<ControlableLetter> ref = tile;
    tile->DestroyCell();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene().FindObjectsOfType<ControlableLetter>().empty());
}

// Builds the emoji choice by hand instead of from a template. The sprites are fields because the
// component is given their addresses and uses them after Make returns.
class EmojiControllableTest : public BoardUnitsTest {
protected:
    EmojiControllable* Make() {
        GameObject& o = scene().CreateObject("Emoji", canvasNode);
        auto* e = o.AddComponent<EmojiControllable>();
        e->Background = o.AddComponent<Image>();
        // The icon sits on a child node, apart from the background image on the parent.
        e->Icon = scene().CreateObject("Icon", &o).AddComponent<Image>();
        e->Normal = &normal;
        e->SelectedRight = &right;
        e->SelectedWrong = &wrong;
        return e;
    }
    Sprite normal = BoardTest::Named("image:normal");
    Sprite right = BoardTest::Named("image:right");
    Sprite wrong = BoardTest::Named("image:wrong");
};

TEST_F(EmojiControllableTest, BackgroundFollowsSelectionAndRightness) {
    struct Case {
        bool isRight, selected;
        const Sprite* shown;
    };
    // Rightness matters only while selected; unselected, both kinds show the normal background.
    const Case cases[] = {
        {true, true, &right},
        {false, true, &wrong},
        {true, false, &normal},
        {false, false, &normal},
    };
    for (const Case& c : cases) {
        EmojiControllable* e = Make();
        e->Set(&cat, c.isRight);
        EXPECT_EQ(e->Icon->GetSprite(), &cat);
        EXPECT_EQ(e->IsRight(), c.isRight);
        // Selecting first gives the unselected rows something to undo, and makes the selected rows
        // check that selecting twice changes nothing.
        e->SetSelected(true);
        e->SetSelected(c.selected);
        EXPECT_EQ(e->Background->GetSprite(), c.shown) << c.isRight << c.selected;
        EXPECT_EQ(e->RectNode(), e->GetRectTransform());
    }
}

}  // namespace
