/*
 * Checks how a cell takes, judges and releases tiles, and which OnFilled events it raises on the
 * way. Events carry the weight here: a listener that counts filled cells stays right only if
 * emptied and filled arrive in the expected number and order. Tests either call SetCellLetter
 * directly, which judges and reports, or go through the forms of OnDrop, which also move the tile,
 * link it to the cell and draw its outline. The rest covers creation from the pool, the cached
 * list behind GetEmpty, destruction and word cells.
 */
#include "src/board/Cell.h"

#include <gtest/gtest.h>

#include "tests/src/board/BoardFixture.h"

using namespace Engine;
using BoardTest::BoardUnitsTest;

namespace {

// Needs a cell with a label, so it must not be given a ReverseCell.
std::u16string LabelOf(const Cell* cell) {
    return cell->_letterLabel->GetText();
}

TEST_F(BoardUnitsTest, SetUpCellShowsTheHintOnlyWithASprite) {
    struct Case {
        const char* name;
        const Sprite* emoji;
        Color hintColor;
    };
    const Case cases[] = {
        {"no sprite: transparent and empty", nullptr, Color::Clear()},
        {"a sprite: white and shown", &cat, Color::White()},
    };
    for (const Case& c : cases) {
        Cell* cell = NewCell(u'A', c.emoji);
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(cell->_emojiHolder->GetColor(), c.hintColor) << c.name;
        EXPECT_EQ(cell->_emojiHolder->GetSprite(), c.emoji) << c.name;
        EXPECT_EQ(LabelOf(cell), u"A") << c.name;
        EXPECT_EQ(cell->_letterLabel->GetColor(), BoardTest::kDefault) << c.name;
        EXPECT_EQ(cell->_correctLetter, u'A') << c.name;
        EXPECT_FALSE(cell->isHolding()) << c.name;
    }
}

// The row is scaled to 0.5 to tell two behaviours apart: a cell that kept its world scale when
// parented would end with a local scale of 2, not 1.
TEST_F(BoardUnitsTest, InstantiateCellTakesTheKindFromThePoolUnderTheParentAtScaleOne) {
    row->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    Cell* templ = pool->IPullableTemplates[0].As<Cell>();
    Cell* letter = templ->InstantiateCell(u'C', &cat, rowNode(), false);
    // Asked of the letter template, yet the last argument makes the pool's reverse template supply
    // the cell. The object names below show which recipe ran.
    Cell* reverse = templ->InstantiateCell(u'D', nullptr, rowNode(), true);
    ASSERT_TRUE(letter && reverse);
    EXPECT_EQ(letter->GetGameObject().Name(), "Cell");
    EXPECT_EQ(reverse->GetGameObject().Name(), "ReverseCell");
    EXPECT_EQ(reverse->Type(), UnitType::ReverseCell);
    // A reverse template has no label; the hint is still set up.
    EXPECT_FALSE(reverse->_letterLabel);
    EXPECT_EQ(reverse->_correctLetter, u'D');
    for (Cell* c : {letter, reverse}) {
        EXPECT_EQ(c->GetGameObject().Parent(), row);
        EXPECT_EQ(c->GetTransform().LocalScale(), Vec3(1, 1, 1));
        EXPECT_EQ(c->Transform(), &c->GetTransform());
    }
}

// Filled and right are separate answers. Tile B in a cell expecting A reports true and counts as
// held, while IsHoldingRight stays false and the label keeps its default colour.
TEST_F(BoardUnitsTest, SetCellLetterJudgesTheTileAndAlwaysReports) {
    struct Case {
        const char* name;
        char16_t tileLetter;  // 0: no tile
        bool right;
        Color label;
        bool filled;
    };
    const Case cases[] = {
        {"right tile", u'A', true, BoardTest::kCorrect, true},
        {"wrong tile", u'B', false, BoardTest::kDefault, true},
        {"no tile", 0, false, BoardTest::kDefault, false},
    };
    for (const Case& c : cases) {
        Cell* cell = NewCell(u'A');
        std::vector<bool> events;
        // Comparing the whole list of events, not just the last one, also catches a call that
        // reports twice.
        Record(cell, events);
        ControlableLetter* tile = c.tileLetter ? NewTile(c.tileLetter) : nullptr;
        cell->SetCellLetter(tile);
        EXPECT_EQ(cell->IsHoldingRight, c.right) << c.name;
        EXPECT_EQ(cell->isHolding(), c.filled) << c.name;
        EXPECT_EQ(cell->HoldedLetter(), tile) << c.name;
        EXPECT_EQ(cell->_letterLabel->GetColor(), c.label) << c.name;
        EXPECT_EQ(events, std::vector<bool>{c.filled}) << c.name;
    }
}

// The first release finds nothing to let out and still raises false, so a listener can receive
// false without an earlier true.
TEST_F(BoardUnitsTest, LetLetterOutEmptiesAndReportsEvenWhenAlreadyEmpty) {
    Cell* cell = NewCell(u'A');
    std::vector<bool> events;
    Record(cell, events);
    cell->LetLetterOut();
    cell->SetCellLetter(NewTile(u'A'));
    cell->LetLetterOut();
    EXPECT_EQ(events, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(cell->isHolding());
    EXPECT_FALSE(cell->IsHoldingRight);
    EXPECT_EQ(cell->HoldedLetter(), nullptr);
}

TEST_F(BoardUnitsTest, ADestroyedTileCountsAsNoTile) {
    Cell* cell = NewCell(u'A');
    ControlableLetter* tile = NewTile(u'A');
    tile->DestroyCell();
    // The pointer is not null here. The cell has to find out that the tile is gone, and then
    // behaves as if it had been given none.
    cell->SetCellLetter(tile);
    EXPECT_FALSE(cell->isHolding());
    EXPECT_EQ(cell->HoldedLetter(), nullptr);
}

// Drops as the pointer system delivers them: the dragged tile's object.
void DropEvent(Cell* target, ControlableLetter* tile) {
    PointerEventData e;
    // The event carries the dragged object, not its components, so the cell itself looks up
    // DragAndDrop and the tile on it.
    e.pointerDrag = &tile->GetGameObject();
    target->OnDrop(e);
}

TEST_F(BoardUnitsTest, DraggingATileBetweenCellsReportsTheSourceEmptiedThenTheTargetFilled) {
    Cell* one = NewCell(u'A');
    Cell* two = NewCell(u'B');
    ControlableLetter* tile = NewTile(u'B');
    std::vector<std::string> order;
    // Both cells write to one list, because the order between them is what is tested.
    one->OnFilled.Subscribe([&](bool f) { order.push_back(f ? "1 filled" : "1 emptied"); });
    two->OnFilled.Subscribe([&](bool f) { order.push_back(f ? "2 filled" : "2 emptied"); });

    // The tile comes from the answers and has no former cell, so this drop adds a single event.
    DropEvent(one, tile);
    EXPECT_EQ(tile->Cell.Get(), one);
    EXPECT_TRUE(tile->_redOutline->ActiveSelf()) << "B is wrong in a cell expecting A";
    DropEvent(two, tile);

    // Emptied comes before filled, so a running count goes 1, 0, 1. The other way round it would
    // reach 2 for a moment with just one tile on the board.
    EXPECT_EQ(order, (std::vector<std::string>{"1 filled", "1 emptied", "2 filled"}));
    EXPECT_EQ(tile->Cell.Get(), two);
    EXPECT_FALSE(one->isHolding());
    EXPECT_TRUE(two->IsHoldingRight);
    EXPECT_TRUE(tile->_greenOutline->ActiveSelf());
    EXPECT_FALSE(tile->_redOutline->ActiveSelf());
    // Placed under the cell at its holder, and the cell is its return place.
    EXPECT_EQ(tile->GetGameObject().Parent(), &two->GetGameObject());
    EXPECT_EQ(tile->GetRectTransform()->AnchoredPosition(), BoardTest::kHolder);
    auto* drag = tile->GetComponent<DragAndDrop>();
    // The return place has moved along with the tile, from the answers to the second cell.
    EXPECT_EQ(drag->PrevParent(), &two->GetTransform());
    EXPECT_EQ(drag->PrevPos(), Vec3(BoardTest::kHolder));
}

// Source and target are the same cell here. Releasing the tile first must not lose it: the cell
// ends up holding it again, with the verdict and the outline renewed.
TEST_F(BoardUnitsTest, DroppingATileBackOnItsOwnCellReportsEmptiedThenFilled) {
    Cell* cell = NewCell(u'A');
    ControlableLetter* tile = NewTile(u'A');
    DropEvent(cell, tile);
    // Recording starts after the first drop, so the list holds the events of the second drop
    // alone.
    std::vector<bool> events;
    Record(cell, events);
    DropEvent(cell, tile);
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    EXPECT_EQ(cell->HoldedLetter(), tile);
    EXPECT_TRUE(tile->_greenOutline->ActiveSelf());
}

TEST_F(BoardUnitsTest, TheThreeDropFormsReportExactlyWhatTheCountNeeds) {
    // The swap form on a full cell: emptied then filled, the count unchanged.
    Cell* full = NewCell(u'A');
    ControlableLetter* old = NewTile(u'A');
    full->SetCellLetter(old);
    // Links the tile back to its cell by hand, so that the cell is full without a drop having
    // taken place.
    old->Cell = full;
    ControlableLetter* incoming = NewTile(u'Q');
    std::vector<bool> swapEvents;
    Record(full, swapEvents);
    // Leaving out the last argument selects the swap form. The count goes down by one and up by
    // one; what becomes of the old tile is not checked here.
    full->OnDrop(incoming, incoming->GetComponent<DragAndDrop>());
    EXPECT_EQ(swapEvents, (std::vector<bool>{false, true}));
    EXPECT_EQ(full->HoldedLetter(), incoming);
    EXPECT_EQ(incoming->Cell.Get(), full);
    EXPECT_TRUE(incoming->_redOutline->ActiveSelf());

    // The tap form: only filled; the tile's former cell is not told.
    Cell* target = NewCell(u'Q');
    std::vector<bool> tapEvents, formerEvents;
    Record(target, tapEvents);
    Record(full, formerEvents);
    // The tile was in the full cell until now, yet that cell raises nothing. With false as the
    // last argument the listeners hear from the target alone.
    target->OnDrop(incoming, incoming->GetComponent<DragAndDrop>(), false);
    EXPECT_EQ(tapEvents, std::vector<bool>{true});
    EXPECT_TRUE(formerEvents.empty());
    EXPECT_EQ(incoming->Cell.Get(), target);
    EXPECT_TRUE(incoming->_greenOutline->ActiveSelf());
}

TEST_F(BoardUnitsTest, DropsOfThingsThatAreNotTiles) {
    Cell* cell = NewCell(u'A');
    std::vector<bool> events;
    Record(cell, events);
    // No DragAndDrop: ignored.
    GameObject& stray = scene().CreateObject("Stray", canvasNode);
    // Carrying the tile component is not enough: without DragAndDrop beside it the drop has no
    // effect.
    stray.AddComponent<ControlableLetter>();
    PointerEventData e;
    e.pointerDrag = &stray;
    cell->OnDrop(e);
    // A DragAndDrop but no tile: only its return place changes.
    GameObject& handle = scene().CreateObject("Handle", canvasNode);
    auto* drag = handle.AddComponent<DragAndDrop>();
    e.pointerDrag = &handle;
    // The cell becomes the handle's return place, but the handle stays under the canvas and the
    // cell stays empty.
    cell->OnDrop(e);
    // Nothing dragged at all.
    e.pointerDrag = nullptr;
    cell->OnDrop(e);

    // One check covers all three drops: none of them may raise an event.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(cell->isHolding());
    EXPECT_EQ(drag->PrevParent(), &cell->GetTransform());
    EXPECT_EQ(handle.Parent(), canvasNode);
}

// Cells lists the scene's cells last first and GetEmpty walks it from its
// end, so taps fill the board in reading order.
TEST_F(BoardUnitsTest, GetEmptyWalksTheLiveCellsFromTheLast) {
    Cell* a = NewCell(u'A');
    Cell* b = NewCell(u'B');
    Cell* c = NewCell(u'C');
    ASSERT_EQ(Cell::Cells().size(), 3u);
    // After A, B and C are made the list reads C, B, A, so its last entry is the first cell of the
    // row.
    EXPECT_EQ(Cell::Cells().back().Get(), a);
    EXPECT_EQ(Cell::GetEmpty(), a);
    a->SetCellLetter(NewTile(u'A'));
    EXPECT_EQ(Cell::GetEmpty(), b);
    b->SetCellLetter(NewTile(u'B'));
    c->SetCellLetter(NewTile(u'C'));
    EXPECT_EQ(Cell::GetEmpty(), nullptr);

    // The cache is kept until the next cell is requested.
    b->LetLetterOut();
    // The list still has three entries, one of them for the destroyed C. Walking from the end,
    // GetEmpty passes the full A and finds B.
    c->DestroyCell();
    EXPECT_EQ(Cell::Cells().size(), 3u);
    EXPECT_EQ(Cell::GetEmpty(), b);
    b->SetCellLetter(NewTile(u'B'));
    // Requesting a cell renews the list: the dead C drops out and D comes in, which makes three
    // again. A and B are full, so D is the empty one.
    Cell* d = NewCell(u'D');
    EXPECT_EQ(Cell::Cells().size(), 3u);
    EXPECT_EQ(Cell::GetEmpty(), d);
}

TEST_F(BoardUnitsTest, DestroyCellHidesAtOnceAndDestroys) {
    Cell* cell = NewCell(u'A');
    // No frame is stepped between DestroyCell and the checks, so a cell that lingered until the
    // end of the frame would fail them.
    Ref<Cell> ref = cell;
    GameObject* node = &cell->GetGameObject();
    cell->DestroyCell();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene().FindObjectsOfType<Cell>().empty());
    EXPECT_EQ(row->ChildCount(), 0) << node->Name() << " is out of the row at once";
}

TEST_F(BoardUnitsTest, WordCellExpectsTheLetterItWasRequestedWith) {
    Cell* templ = pool->IPullableTemplates[2].As<WordCell>();
    ASSERT_NE(templ, nullptr);
    // Called through a Cell pointer and with the reverse argument set, the word template still has
    // to give a WordCell.
    auto* cell = dynamic_cast<WordCell*>(templ->InstantiateCell(u'X', &cat, rowNode(), true));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Type(), UnitType::WordCell);
    // No set-up: the hint stays as authored until SetUpWord gives the text.
    EXPECT_EQ(cell->_emojiHolder->GetSprite(), nullptr);
    cell->SetUpWord(u"SELECT FINAL EMOJI");
    EXPECT_EQ(LabelOf(cell), u"SELECT FINAL EMOJI");
    EXPECT_EQ(cell->_letterLabel->GetColor(), BoardTest::kDefault);

    struct Case {
        char16_t carried;
        bool right;
    };
    // Both tiles go into the same cell, the wrong one first, so the second verdict must replace
    // the first. X is right because the cell was requested with X; the word on the label plays no
    // part.
    for (const Case& c : {Case{u'Y', false}, Case{u'X', true}}) {
        ControlableLetter* tile = NewTile(c.carried, &dog);
        cell->OnDrop(tile, tile->GetComponent<DragAndDrop>(), false);
        EXPECT_EQ(cell->IsHoldingRight, c.right) << char(c.carried);
        EXPECT_EQ(tile->_redOutline->ActiveSelf(), !c.right) << char(c.carried);
    }
}

TEST_F(BoardUnitsTest, JudgingColoursOnlyAHeldTile) {
    Cell* empty = NewCell(u'A');
    // The call must pass quietly when no tile is held.
    empty->ChangeHoldedLetterBackgroundColor(true);  // nothing to colour
    EXPECT_FALSE(empty->isHolding());

    Cell* cell = NewCell(u'A');
    ControlableLetter* tile = NewTile(u'B');
    cell->SetCellLetter(tile);
    EXPECT_FALSE(tile->_redOutline->ActiveSelf()) << "SetCellLetter alone draws no outline";
    // The argument is not the verdict: true is passed and the tile still turns red, because B is
    // wrong in a cell expecting A.
    cell->ChangeHoldedLetterBackgroundColor(true);
    EXPECT_TRUE(tile->_redOutline->ActiveSelf());
    EXPECT_EQ(tile->GetTransform().LocalScale(), BoardTest::kRedStartScale)
        << "the error animation started";
}

}  // namespace
