// The soak's invariant check on the real board: quiet while play is sound,
// and naming each kind of break when the board is put in a state that play
// must never reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/bot/Invariants.h"
#include "tests/src/board/BoardScene.h"

using namespace BoardScenario;

namespace {

class InvariantsTest : public BoardScene {
protected:
    std::string Breaks() {
        std::string all;
        for (const std::string& b : Bot::CheckInvariants(harness->GetScene())) all += b + "\n";
        return all;
    }
};

TEST_F(InvariantsTest, SoundPlayHoldsThemAndEachBreakIsNamed) {
    StartAt(kCat, "conversations/play");
    EXPECT_EQ(Breaks(), "");
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* c = PoolTile(u'C');
    Place(c, cells[0]);
    Place(PoolTile(u'A'), cells[1]);
    EXPECT_EQ(Breaks(), "");

    // A count that lost an event.
    controller->filledCells = 1;
    EXPECT_NE(Breaks().find("counts 1 filled cells, 2 hold a tile"), std::string::npos) << Breaks();
    controller->filledCells = 2;

    // A tile moved without a drag: its cell still holds it.
    Engine::Transform& canvas = harness->GetScene().Find("Canvas")->GetTransform();
    ControlableLetter* t = PoolTile(u'T');
    t->GetTransform().SetParent(&canvas, true);
    EXPECT_NE(Breaks().find("tile 'T' (Tile) is in 0 places"), std::string::npos) << Breaks();
    t->DropToPool(builder->linePool.Get());
    EXPECT_EQ(Breaks(), "");

    // A second cell holding the same tile.
    cells[2]->SetHoldedLetter(c);
    EXPECT_NE(Breaks().find("tile 'C' (Tile) is in 0 places: lifted no, held by 2 cells"),
              std::string::npos)
        << Breaks();
    cells[2]->SetHoldedLetter(nullptr);

    // A reply line that is not this reply.
    builder->SetTextField(u"dog", false);
    EXPECT_NE(Breaks().find("the reply line shows 'dog', not a reveal of 'cat'"), std::string::npos)
        << Breaks();
    builder->SetTextField(u"c_t", false);
    EXPECT_EQ(Breaks(), "");
}

}  // namespace
