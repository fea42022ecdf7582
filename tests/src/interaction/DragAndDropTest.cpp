// Moving answer tiles on the real board through the pointer path: drags
// released over cells, tiles, the pool and nothing; taps both ways; the
// board lock; and what the player sees of a lifted, placed or wrong tile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "src/effects/TweenAppendSequence.h"
#include "src/interaction/BackToPool.h"
#include "src/interaction/ClckAnimHandler.h"
#include "tests/src/board/BoardScene.h"

using namespace Engine;
using namespace BoardScenario;

namespace {

class DragAndDropTest : public BoardScene {
protected:
    void SetUp() override {
        BoardScene::SetUp();
        DragAndDrop::_backToPool.Reset();
    }

    Transform* Pool() const { return builder->linePool.Get(); }
    static GameObject& Of(Component* c) { return c->GetGameObject(); }
    static GameObject& SlotOf(Cell* cell) { return cell->_letterHolder->GetGameObject(); }
    static Transform* ParentOf(Component* c) { return c->GetTransform().Parent(); }
    bool LastInPool(ControlableLetter* tile) const {
        return ParentOf(tile) == Pool() &&
               tile->GetTransform().GetSiblingIndex() == Pool()->ChildCount() - 1;
    }
    // Sitting in the cell: the cell, the tile and its drag all agree.
    static void ExpectIn(ControlableLetter* tile, Cell* cell) {
        EXPECT_EQ(cell->HoldedLetter(), tile);
        EXPECT_EQ(tile->Cell.Get(), cell);
        EXPECT_EQ(ParentOf(tile), &cell->GetTransform());
        EXPECT_EQ(tile->GetComponent<DragAndDrop>()->PrevParent(), &cell->GetTransform());
        EXPECT_TRUE(CanvasGroup::BlocksRaycastsOf(Of(tile)));
    }
    void ExpectInPool(ControlableLetter* tile) const {
        EXPECT_EQ(tile->Cell.Get(), nullptr);
        EXPECT_EQ(ParentOf(tile), Pool());
        EXPECT_FALSE(Shows(tile->_greenOutline));
        EXPECT_FALSE(Shows(tile->_redOutline));
        EXPECT_TRUE(CanvasGroup::BlocksRaycastsOf(Of(tile)));
    }
    // Lets layout place what moved, so that the next gesture finds it.
    void Layout() { harness->StepFrames(1); }
    // A point over the board where nothing takes a drop.
    Vec2 Empty() const {
        const Rect pool = Harness::WorldRect(Pool()->GetGameObject());
        return {pool.x + 4, pool.y + pool.height + 60};
    }
    void DragInto(ControlableLetter* tile, Cell* cell) {
        harness->Drag(Of(tile), SlotOf(cell));
        Layout();
    }
    // Held by its middle and carried, still held, until the tile's own
    // centre is at `centre` (it rides a little above the finger).
    void Carry(ControlableLetter* tile, Vec2 centre) {
        const float rise = tile->GetComponent<DragAndDrop>()->_offset.y *
                           harness->Find("Canvas")->GetTransform().LossyScale().y;
        harness->PressAt(Of(tile));
        harness->MoveTo(Harness::CenterOf(Of(tile)) + Vec2(0, 40));
        harness->MoveTo(centre - Vec2(0, rise));
    }
    static bool Highlighted(const Cell* cell) { return Shows(cell->_dropHighlight); }
};

// A tile lands by its own centre: in the cell it is over, else the nearest
// free cell within half a cell; the cell it would land in is marked while
// it is carried; beyond that it goes by the finger.
TEST_F(DragAndDropTest, ATileLandsInTheCellItsCentreIsOverOrTheNearestFreeOneWithinHalfACell) {
    struct Case {
        const char* what;
        Vec2 at;         // from the middle cell's slot centre, in slot sizes
        bool firstFull;  // the first cell holds a tile already
        int lands;       // cell index, or -1: back in the pool
    };
    const Case cases[] = {
        {"over the slot, near its edge", {0.45f, 0.4f}, false, 1},
        {"half off the slot, below it", {0, -0.8f}, false, 1},
        {"too far below", {0, -1.25f}, false, -1},
        {"in the gap beside a full cell", {-0.56f, 0}, true, 1},
        {"over a full cell: the two swap", {-1.1f, 0}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        StartAt(kCat, "conversations/play");
        std::vector<Cell*> cells = CellsOf(0);
        ControlableLetter* before = nullptr;
        if (c.firstFull) {
            before = PoolTile(u'C');
            DragInto(before, cells[0]);
            ExpectIn(before, cells[0]);
        }
        ControlableLetter* a = PoolTile(u'A');
        const Rect slot = Harness::WorldRect(SlotOf(cells[1]));
        const Vec2 to = slot.Center() + Vec2(c.at.x * slot.width, c.at.y * slot.height);
        Carry(a, to);
        EXPECT_NEAR(Harness::CenterOf(Of(a)).x, to.x, 1);
        EXPECT_NEAR(Harness::CenterOf(Of(a)).y, to.y, 1);
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(Highlighted(cells[i]), static_cast<int>(i) == c.lands) << "cell " << i;
        harness->Release();
        Layout();
        for (Cell* cell : cells) EXPECT_FALSE(Highlighted(cell));
        if (c.lands < 0) {
            ExpectInPool(a);
        } else {
            ExpectIn(a, cells[static_cast<std::size_t>(c.lands)]);
        }
        if (before && c.lands == 0) ExpectInPool(before);
        if (before && c.lands != 0) ExpectIn(before, cells[0]);
        EXPECT_EQ(controller->filledCells, (c.firstFull ? 1 : 0) + (c.lands == 1 ? 1 : 0));
    }
}

TEST_F(DragAndDropTest, ATileDraggedOntoACellIsPlacedAndCounted) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* a = PoolTile(u'A');
    DragInto(a, cells[1]);
    ExpectIn(a, cells[1]);
    EXPECT_TRUE(Shows(a->_greenOutline));
    EXPECT_EQ(controller->filledCells, 1);
    EXPECT_EQ(PoolLetters(), "CT");

    // From cell to cell: the source is emptied, the count stays.
    DragInto(a, cells[2]);
    ExpectIn(a, cells[2]);
    EXPECT_FALSE(cells[1]->isHolding());
    EXPECT_TRUE(Shows(a->_redOutline));
    EXPECT_EQ(controller->filledCells, 1);
}

TEST_F(DragAndDropTest, ATapPlacesAPoolTileInTheFirstEmptyCellAfterThePause) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* t = PoolTile(u'T');
    harness->Tap(Of(t));
    harness->AdvanceSeconds(0.1);
    ExpectInPool(t);
    harness->AdvanceSeconds(0.1);
    ExpectIn(t, cells[0]);
    EXPECT_TRUE(Shows(t->_redOutline));
    EXPECT_EQ(controller->filledCells, 1);
}

TEST_F(DragAndDropTest, AReleaseOverNothingPutsTheTileBackWhereItWasLifted) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* a = PoolTile(u'A');
    DragInto(a, cells[1]);

    // From a cell: back in that cell, on top of its slot, nothing reported.
    std::vector<bool> reports;
    cells[1]->OnFilled.Subscribe([&reports](bool holding) { reports.push_back(holding); });
    harness->Drag(Harness::CenterOf(Of(a)), Empty());
    ExpectIn(a, cells[1]);
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), cells[1]->GetTransform().ChildCount() - 1);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(controller->filledCells, 1);

    // From the pool: back in the pool as its last tile.
    ControlableLetter* c = PoolTile(u'C');
    EXPECT_EQ(PoolLetters(), "CT");
    harness->Drag(Harness::CenterOf(Of(c)), Empty());
    ExpectInPool(c);
    EXPECT_EQ(PoolLetters(), "TC");
    EXPECT_EQ(controller->filledCells, 1);
}

// Tile on tile: which tile ends where, with which outline, and the count.
TEST_F(DragAndDropTest, ATileDroppedOnAnotherTile) {
    struct Case {
        const char* name;
        // Set-up: tiles placed first, as (letter, cell) pairs.
        std::vector<std::pair<char16_t, int>> placed;
        char16_t dragged;
        char16_t target;
        // Afterwards: the letters in the cells ('_' empty) and in the pool.
        const char* cellsAfter;
        const char* poolAfter;
        int filledAfter;
    };
    const Case cases[] = {
        {"pool on pool: nothing but the dragged tile ending last", {}, u'C', u'A', "___", "ATC", 0},
        {"pool on placed: takes the cell, the placed tile goes last",
         {{u'A', 1}},
         u'C',
         u'A',
         "_C_",
         "TA",
         1},
        {"placed on placed: the two exchange cells",
         {{u'A', 2}, {u'T', 1}},
         u'A',
         u'T',
         "_AT",
         "C",
         2},
        {"placed on pool: the pool tile takes the cell, the dragged one goes last",
         {{u'A', 0}},
         u'A',
         u'T',
         "T__",
         "CA",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartAt(kCat, "conversations/play");
        std::vector<Cell*> cells = CellsOf(0);
        for (const auto& [letter, cell] : c.placed)
            DragInto(PoolTile(letter), cells[static_cast<std::size_t>(cell)]);
        auto tileOf = [&](char16_t letter) -> ControlableLetter* {
            for (Cell* cell : cells) {
                if (cell->HoldedLetter() && cell->HoldedLetter()->CorrespondingLetter() == letter)
                    return cell->HoldedLetter();
            }
            return PoolTile(letter);
        };
        ControlableLetter* dragged = tileOf(c.dragged);
        ControlableLetter* target = tileOf(c.target);
        harness->Drag(Of(dragged), Of(target));
        Layout();

        std::string inCells;
        for (Cell* cell : cells) {
            ControlableLetter* held = cell->HoldedLetter();
            inCells += held ? static_cast<char>(held->CorrespondingLetter()) : '_';
            if (!held) continue;
            ExpectIn(held, cell);
            // Each tile's outline is its new cell's verdict.
            EXPECT_EQ(Shows(held->_greenOutline), cell->IsHoldingRight);
            EXPECT_EQ(Shows(held->_redOutline), !cell->IsHoldingRight);
        }
        EXPECT_EQ(inCells, c.cellsAfter);
        EXPECT_EQ(PoolLetters(), c.poolAfter);
        for (ControlableLetter* t : PoolTiles()) ExpectInPool(t);
        EXPECT_EQ(controller->filledCells, c.filledAfter);
    }
}

TEST_F(DragAndDropTest, ATapOnAPlacedTileSendsItToTheEndOfThePool) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* a = PoolTile(u'A');
    DragInto(a, cells[1]);
    harness->Tap(Of(a));
    harness->AdvanceSeconds(0.2);
    Layout();
    ExpectInPool(a);
    EXPECT_FALSE(cells[1]->isHolding());
    EXPECT_TRUE(LastInPool(a));
    EXPECT_EQ(controller->filledCells, 0);
}

TEST_F(DragAndDropTest, TwoQuickTapsPlaceATileAndTakeItBack) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* c = PoolTile(u'C');
    harness->Tap(Of(c));
    harness->Tap(Of(c));  // two frames later, still in the pool
    harness->AdvanceSeconds(0.15 - 2 * harness->Step());
    ExpectIn(c, cells[0]);
    harness->AdvanceSeconds(0.1);
    ExpectInPool(c);
    EXPECT_FALSE(cells[0]->isHolding());
    EXPECT_EQ(controller->filledCells, 0);
}

TEST_F(DragAndDropTest, AGestureThatMovedTheTileIsNoTap) {
    StartAt(kCat, "conversations/play");
    ControlableLetter* c = PoolTile(u'C');
    // Out past the drag threshold and back onto its own place.
    harness->Drag(Of(c), Of(c));
    harness->AdvanceSeconds(0.3);
    ExpectInPool(c);
    EXPECT_EQ(Cell::GetEmpty(), CellsOf(0)[0]);
    EXPECT_EQ(controller->filledCells, 0);
    EXPECT_EQ(c->GetComponent<DragAndDrop>()->MoveVector().Length(), 0);
}

TEST_F(DragAndDropTest, WhileTheBoardIsFrozenTilesNeitherLiftNorMoveOnATap) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* c = PoolTile(u'C');
    ControlableLetter* t = PoolTile(u'T');
    DragInto(c, cells[0]);
    DragInto(t, cells[1]);
    DragInto(PoolTile(u'A'), cells[2]);
    ASSERT_FALSE(LevelController::canChangeLetters);

    harness->PressAt(Of(c));
    harness->MoveTo(Empty());
    harness->MoveTo(Empty() + Vec2(40, 0));
    EXPECT_EQ(ParentOf(c), &cells[0]->GetTransform());
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsOf(Of(c)));
    harness->Release();
    harness->Tap(Of(t));
    harness->AdvanceSeconds(0.3);
    ExpectIn(c, cells[0]);
    ExpectIn(t, cells[1]);

    // The wrong word is built again (after the shake and the cue), movable.
    harness->AdvanceSeconds(LevelController::kWrongShakeSeconds +
                            LevelController::kWrongCueSeconds);
    EXPECT_TRUE(LevelController::canChangeLetters);
    ControlableLetter* again = PoolTile(u'C');
    harness->Tap(Of(again));
    harness->AdvanceSeconds(0.2);
    ExpectIn(again, CellsOf(0)[0]);
}

// One pointer is enough to have a tile lifted when the board freezes: tap the
// last tile in, and lift another before the tap's pause is over. Releasing it
// over the pool must neither move it nor upset the next puzzle's count.
TEST_F(DragAndDropTest, ATileReleasedDuringTheFreezeGoesBackAndTheNextPuzzleCountsFromZero) {
    StartAt(kCatTwice);
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* c = PoolTile(u'C');
    DragInto(c, cells[0]);
    DragInto(PoolTile(u'A'), cells[1]);
    harness->Tap(Of(PoolTile(u'T')));
    harness->PressAt(Of(c));
    harness->MoveTo(Harness::CenterOf(Of(c)) + Vec2(0, -30));
    ASSERT_TRUE(c->GetComponent<DragAndDrop>()->IsLifted());
    harness->AdvanceSeconds(0.12);
    ASSERT_FALSE(LevelController::canChangeLetters);  // T went in: solved

    harness->MoveTo(Pool()->GetGameObject());
    harness->Release();
    ExpectIn(c, cells[0]);
    EXPECT_FALSE(c->GetComponent<DragAndDrop>()->IsLifted());

    harness->AdvanceSeconds(0.5);
    EXPECT_EQ(builder->TextField(), u"cat ___");
    EXPECT_EQ(LevelBuilder::curWord, 1);
    EXPECT_EQ(controller->filledCells, 0);
    EXPECT_EQ(controller->cellsCountOnLevel, 3);
    std::vector<Cell*> next = CellsOf(0);
    Settle();
    DragInto(PoolTile(u'C'), next[0]);
    DragInto(PoolTile(u'A'), next[1]);
    DragInto(PoolTile(u'T'), next[2]);
    harness->AdvanceSeconds(0.6);
    EXPECT_EQ(builder->TextField(), u"cat cat");
    EXPECT_TRUE(controller->SendEnabled());
}

// A tap is judged when it arrives and acts after its pause: a placed tile
// tapped just after the tap that completes the word leaves its cell during
// the freeze. The next puzzle still counts from zero.
TEST_F(DragAndDropTest, ATapThatLandsDuringTheFreezeDoesNotUpsetTheNextPuzzle) {
    StartAt(kCatTwice);
    std::vector<Cell*> cells = CellsOf(0);
    DragInto(PoolTile(u'C'), cells[0]);
    ControlableLetter* a = PoolTile(u'A');
    DragInto(a, cells[1]);
    harness->Tap(Of(PoolTile(u'T')));
    harness->Tap(Of(a));
    harness->AdvanceSeconds(0.2);
    EXPECT_EQ(ParentOf(a), Pool());

    harness->AdvanceSeconds(0.5);
    EXPECT_EQ(builder->TextField(), u"cat ___");
    ASSERT_EQ(LevelBuilder::curWord, 1);
    EXPECT_EQ(controller->filledCells, 0);
    Settle();
    std::vector<Cell*> next = CellsOf(0);
    DragInto(PoolTile(u'C'), next[0]);
    DragInto(PoolTile(u'A'), next[1]);
    DragInto(PoolTile(u'T'), next[2]);
    harness->AdvanceSeconds(0.6);
    EXPECT_EQ(builder->TextField(), u"cat cat");
}

// What the player sees: a lifted tile above everything, under the finger,
// grown and shadowed; it settles when let go, and pops in its cell.
TEST_F(DragAndDropTest, ALiftedTileFollowsTheFingerAboveEverything) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* c = PoolTile(u'C');
    Transform& body = *c->GetTransform().GetChild(0);
    const Image& shadow = *body.GetChild(0)->GetGameObject().GetComponent<Image>();
    const Vec2 from = Harness::CenterOf(Of(c));
    harness->PressAt(from);
    harness->MoveTo(from + Vec2(30, 40));
    harness->MoveTo(from + Vec2(60, 120));
    harness->AdvanceSeconds(0.2);

    Transform* root = harness->Find("Canvas") ? &harness->Find("Canvas")->GetTransform() : nullptr;
    EXPECT_EQ(ParentOf(c), root);
    EXPECT_EQ(c->GetTransform().GetSiblingIndex(), root->ChildCount() - 1);
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsOf(Of(c)));
    // With the finger, a little above it.
    const Vec2 centre = Harness::CenterOf(Of(c));
    const float rise = c->GetComponent<DragAndDrop>()->_offset.y * root->LossyScale().y;
    EXPECT_GT(rise, 10);
    EXPECT_NEAR(centre.x, from.x + 60, 1);
    EXPECT_NEAR(centre.y, from.y + 120 + rise, 1);
    EXPECT_GT(body.LocalScale().x, 1.05f);
    EXPECT_GT(shadow.GetColor().a, 0.2f);

    harness->MoveTo(SlotOf(cells[0]));
    harness->Release();
    ExpectIn(c, cells[0]);
    harness->AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(body.LocalScale().x, 1);
    EXPECT_FLOAT_EQ(shadow.GetColor().a, 0);
}

// Placed by a tap: pressed in at once, a pop when it lands if right, a
// shake if wrong.
TEST_F(DragAndDropTest, ATappedTilePressesThenPopsOrShakesWhereItLands) {
    StartAt(kCat, "conversations/play");
    for (char16_t letter : {u'C', u'T'}) {  // right and wrong in the first cell
        SCOPED_TRACE(static_cast<char>(letter));
        ControlableLetter* tile = PoolTile(letter);
        RectTransform& face = *tile->_animator->GetRectTransform();
        const Vec2 rest = face.AnchoredPosition();
        harness->Tap(Of(tile));
        harness->StepFrames(2);
        EXPECT_LT(face.LocalScale().x, 1);
        harness->AdvanceSeconds(0.12);
        ASSERT_NE(tile->Cell.Get(), nullptr);
        harness->StepFrames(2);
        if (letter == u'C') {
            EXPECT_GT(face.LocalScale().x, 1);
            EXPECT_EQ(face.AnchoredPosition().x, rest.x);
        } else {
            EXPECT_NE(face.AnchoredPosition().x, rest.x);
        }
        harness->AdvanceSeconds(0.5);
        EXPECT_FLOAT_EQ(face.LocalScale().x, 1);
        EXPECT_FLOAT_EQ(face.AnchoredPosition().x, rest.x);
        harness->Tap(Of(tile));  // back to the pool for the next case
        harness->AdvanceSeconds(0.3);
    }
}

// While the contact types, the board is hidden and its tiles stay put.
TEST_F(DragAndDropTest, TilesOfAHiddenBoardStayPut) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    chat->EnemyTyping = true;
    harness->StepFrames(1);
    ControlableLetter* c = PoolTile(u'C');
    harness->Drag(Of(c), SlotOf(cells[0]));
    harness->Tap(Of(PoolTile(u'A')));
    harness->AdvanceSeconds(0.3);
    EXPECT_EQ(PoolLetters(), "CAT");
    EXPECT_EQ(controller->filledCells, 0);
    chat->EnemyTyping = false;
    harness->StepFrames(1);
    Settle();
    DragInto(c, cells[0]);
    ExpectIn(c, cells[0]);
}

TEST_F(DragAndDropTest, ReverseCellsShowTheLetterTheyExpect) {
    StartAt(kReverse);
    std::string shown;
    for (Cell* cell : CellsOf(0)) {
        ASSERT_NE(cell->_letterLabel.Get(), nullptr);
        shown += Harness::TextOf(cell->_letterLabel->GetGameObject());
    }
    EXPECT_EQ(shown, "CAT");
    // The tiles carry the pictures; each matches its cell through its letter.
    ControlableLetter* a = PoolTile(u'A');
    EXPECT_NE(a->CurrentEmoji(), nullptr);
    DragInto(a, CellsOf(0)[1]);
    EXPECT_TRUE(CellsOf(0)[1]->IsHoldingRight);
}

TEST_F(DragAndDropTest, ShuffleLeavesASingleTileInPlace) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    DragInto(PoolTile(u'C'), cells[0]);
    DragInto(PoolTile(u'A'), cells[1]);
    ControlableLetter* t = PoolTile(u'T');
    auto* pool = Pool()->GetGameObject().GetComponent<BackToPool>();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Random::Seed(seed);
        pool->Shuffle();
        ASSERT_EQ(ParentOf(t), Pool());
        EXPECT_EQ(t->GetTransform().GetSiblingIndex(), 0);
    }
}

TEST(BackToPoolTest, CheckExcludeStepsPastTakenIndexesAndWraps) {
    struct Case {
        int i;
        std::vector<int> exclude;
        int size;
        int expected;
    };
    for (const Case& c :
         {Case{0, {}, 3, 0}, Case{1, {1, 2}, 3, 0}, Case{2, {2}, 3, 0}, Case{1, {0, 2}, 3, 1}}) {
        EXPECT_EQ(BackToPool::checkExclude(c.i, c.exclude, c.size), c.expected)
            << c.i << " of " << c.size;
    }
}

}  // namespace

// While a wrong tile shakes in its cell, part of the cell's slot is
// uncovered; a tile released there must not join it in the cell.
TEST_F(DragAndDropTest, ACellHoldingATileNeverTakesASecond) {
    StartAt(kCat, "conversations/play");
    struct Case {
        const char* what;
        bool fromCell;  // the second tile comes from another cell, else the pool
    };
    for (const Case c : {Case{"from the pool", false}, Case{"from a cell", true}}) {
        SCOPED_TRACE(c.what);
        GameManager::RestartLevel();  // a fresh board
        Settle();
        const std::vector<Cell*> cells = CellsOf(0);
        ControlableLetter* held = PoolTile(u'T');
        DragInto(held, cells[0]);
        ControlableLetter* other = PoolTile(u'A');
        if (c.fromCell) DragInto(other, cells[1]);
        // Shaken off to the right: the slot's left edge shows.
        const Rect slot = Harness::WorldRect(SlotOf(cells[0]));
        held->GetTransform().SetLocalPosition(held->GetTransform().LocalPosition() +
                                              Vec3{slot.width * 0.8f, 0, 0});
        harness->Drag(Harness::CenterOf(Of(other)), {slot.x + 3, slot.y + slot.height / 2});
        Layout();
        int inFirst = 0;
        for (ControlableLetter* t : harness->GetScene().FindObjectsOfType<ControlableLetter>())
            inFirst += t->Cell.Get() == cells[0] ? 1 : 0;
        EXPECT_EQ(inFirst, 1);
        // It swaps, as a drop onto the held tile does.
        EXPECT_EQ(cells[0]->HoldedLetter(), other);
        if (c.fromCell) {
            EXPECT_EQ(cells[1]->HoldedLetter(), held);
        } else {
            ExpectInPool(held);
        }
        EXPECT_EQ(controller->filledCells, c.fromCell ? 2 : 1);
    }
}
