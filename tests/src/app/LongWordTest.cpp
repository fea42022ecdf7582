// A ten-letter word on a phone screen, in one row or broken over two: the
// whole game scene at the sizes a player meets, the board's cells and the
// tray's tiles each in view and none covering another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Log.h"
#include "src/app/StartPoint.h"
#include "src/board/ControlableLetter.h"
#include "tests/src/app/GameSceneTest.h"

using namespace Engine;

namespace {

// Messages of tests/data/content_board's conversations/cases.
constexpr int kTenLetters = 18;
constexpr int kTenReverse = 19;
constexpr int kTenInTwoRows = 20;  // five and five: two rows of cells over two of tiles

// Two rectangles overlap only if they share more than half a unit on both axes, so edges that
// touch or differ by rounding do not count. With a spanning x 0 to 50, b starting at 49.6 gives
// 50.1 < 50, no overlap; b starting at 49 gives 49.5 < 50, an overlap on that axis.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float e = 0.5f;
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}
// Here the half unit works the other way: inner may stick out by up to that much on each side and
// still count as inside.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

class LongWordTest : public GameSceneTest {
protected:
    // The order matters: Open fills the content that ParseStart reads and creates the prefs handed
    // to Apply, both before the scene is built. The screen is sized before Start, so the first
    // frames already run at that size. A failed ASSERT here leaves only this helper, not the test
    // that called it.
    void Show(int message, int width, int height) {
        Open("tests/data/content_board", "long-word");
        App::StartRequest request;
        std::string error;
        ASSERT_TRUE(App::ParseStart("cases:" + std::to_string(message), content, request, error))
            << error;
        App::StartPoint::Apply(request, *prefs);
        game = App::BuildGameScene(content);
        SetScreenSize(*game.scene, width, height);
        Start(2);
        harness->AdvanceSeconds(4);  // the contact has typed and the board is in
    }
    LogCapture quiet;
};

TEST_F(LongWordTest, TenLettersShowEveryCellAndTileWithNoneCoveringAnother) {
    struct Case {
        int message, width, height;
    };
    for (const Case c : {Case{kTenLetters, 540, 960}, Case{kTenLetters, 360, 640},
                         Case{kTenReverse, 540, 960}, Case{kTenReverse, 360, 640},
                         Case{kTenInTwoRows, 540, 960}, Case{kTenInTwoRows, 360, 640}}) {
        SCOPED_TRACE(std::to_string(c.message) + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        // One test body builds a scene per case, so the previous scene, its process-wide state and
        // its folder must go before the next Open.
        TearDown();
        Show(c.message, c.width, c.height);
        std::vector<Rect> cells, tiles;
        for (Cell* cell : game.scene->FindObjectsOfType<Cell>())
            cells.push_back(Harness::WorldRect(cell->GetGameObject()));
        // A tile whose Cell is set is left out, which keeps the list to tiles not placed on the
        // board.
        for (ControlableLetter* tile : game.scene->FindObjectsOfType<ControlableLetter>()) {
            if (!tile->Cell) tiles.push_back(Harness::WorldRect(tile->GetGameObject()));
        }
        // The exact counts keep the loops below from passing on empty or partial lists.
        ASSERT_EQ(cells.size(), 10u);
        ASSERT_EQ(tiles.size(), 10u);
        const Rect tray = Harness::WorldRect(LevelBuilder::Instance()->linePool->GetGameObject());
        const Rect board = Harness::WorldRect(Node("Canvas/Gameplay/BoardArea/Board"));
        for (const Rect& cell : cells) {
            EXPECT_TRUE(Inside(cell, board)) << "a cell off the board";
            EXPECT_FALSE(Overlap(cell, tray)) << "a cell under the tray";
        }
        for (const Rect& tile : tiles) {
            EXPECT_TRUE(Inside(tile, tray)) << "a tile outside the tray";
            for (const Rect& cell : cells) EXPECT_FALSE(Overlap(tile, cell)) << "a tile on a cell";
        }
        // Starting j at i + 1 checks each pair once and never a rectangle against itself: ten
        // cells make 45 pairs. Tiles against cells were compared above.
        for (const auto* group : {&cells, &tiles}) {
            for (std::size_t i = 0; i < group->size(); ++i) {
                for (std::size_t j = i + 1; j < group->size(); ++j)
                    EXPECT_FALSE(Overlap((*group)[i], (*group)[j])) << i << " and " << j;
            }
        }
    }
}

}  // namespace
