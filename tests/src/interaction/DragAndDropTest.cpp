// Moving answer tiles on the real board through the pointer path: drags
// released over cells, tiles, the pool and nothing; taps both ways; the
// board lock; and what the player sees of a lifted, placed or wrong tile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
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
        return ParentOf(tile) == Pool() && tile->GetTransform().GetSiblingIndex() == Pool()->ChildCount() - 1;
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
};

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

}  // namespace
