// The look of the real authored board: tiles in balanced, centred rows at
// the cells' scale, a placed tile and its outline inside its cell, the cells
// centred between the board's top and the tray, a send control that shows
// whether it can send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/app/Theme.h"
#include "src/board/TrayLayout.h"
#include "src/interaction/ChainCell.h"
#include "src/interaction/ChainController.h"
#include "tests/src/board/BoardScene.h"

using namespace Engine;
using namespace BoardScenario;
using App::TrayLayout;

namespace {

class TrayTest : public BoardScene {
protected:
    static Rect World(const GameObject& node) { return Harness::WorldRect(node); }
    static Rect World(const Component& c) { return World(c.GetGameObject()); }
    static bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
        return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
               inner.x + inner.width <= outer.x + outer.width + slack &&
               inner.y + inner.height <= outer.y + outer.height + slack;
    }
};

TEST(TrayRowsTest, TilesAreSpreadEvenlyOverAsFewRowsAsFit) {
    struct Case {
        int count, columns;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {0, 6, {}},     {1, 6, {1}},    {6, 6, {6}},        {7, 6, {4, 3}},
        {8, 7, {4, 4}}, {9, 7, {5, 4}}, {13, 6, {5, 4, 4}}, {3, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrayLayout::RowsOf(c.count, c.columns), c.rows) << c.count << " in " << c.columns;
    }
    // What is left when tiles go: spread over the rows the board had.
    EXPECT_EQ(TrayLayout::Spread(6, 2), (std::vector<int>{3, 3}));
    EXPECT_EQ(TrayLayout::Spread(1, 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(TrayLayout::Spread(0, 1), (std::vector<int>{0}));
}

TEST_F(TrayTest, TheCellsStayPutWhileTilesLeaveTheTray) {
    // Seven tiles at the cells' scale take two rows (4 and 3); when one
    // goes, the six left still fill two.
    StartAt(kSevenLetters);
    Cell* cell = CellsOf(0).front();
    const Rect before = World(*cell->_letterHolder);
    const float trayHeight = World(*builder->linePool).height;
    for (ControlableLetter* tile : PoolTiles()) {
        if (tile->CorrespondingLetter() != cell->_correctLetter) continue;
        Place(tile, cell);
        break;
    }
    Settle();
    EXPECT_EQ(World(*cell->_letterHolder), before);
    EXPECT_EQ(World(*builder->linePool).height, trayHeight);
    std::map<int, int> rows;
    for (ControlableLetter* tile : PoolTiles())
        ++rows[static_cast<int>(std::lround(World(*tile).y))];
    EXPECT_EQ(rows.size(), 2u);
    for (const auto& [y, count] : rows) EXPECT_EQ(count, 3) << "row at " << y;
}

TEST_F(TrayTest, TilesSitInBalancedCentredRowsAtTheCellsScale) {
    struct Case {
        int message;
        std::vector<int> rows;  // tiles per row, top first
    };
    // At the cells' scale eight tiles fit one row, as their cells do.
    for (const Case& c : {Case{kCat, {3}}, Case{kSevenLetters, {4, 3}}, Case{kEightLetters, {8}}}) {
        SCOPED_TRACE(c.message);
        TearDown();
        SetUp();
        StartAt(c.message);
        const Rect tray = World(*builder->linePool);
        const Rect cell = World(*CellsOf(0).front()->_letterHolder);
        std::map<int, std::vector<Rect>> byRow;  // by the row's top, downwards
        for (ControlableLetter* tile : PoolTiles()) {
            const Rect r = World(*tile);
            EXPECT_NEAR(r.width, cell.width, 0.5f) << "a tile is as big as a cell";
            EXPECT_TRUE(Inside(r, tray)) << "inside the tray";
            byRow[-static_cast<int>(std::lround(r.y))].push_back(r);
        }
        std::vector<int> counts;
        for (const auto& [top, tiles] : byRow) {
            counts.push_back(static_cast<int>(tiles.size()));
            float left = 1e9f, right = -1e9f;
            for (const Rect& r : tiles) {
                left = std::min(left, r.x);
                right = std::max(right, r.x + r.width);
            }
            EXPECT_NEAR((left + right) / 2, tray.Center().x, 0.5f) << "row centred";
        }
        EXPECT_EQ(counts, c.rows);

        // The cells sit in the middle of the space between the board's top
        // and the tray.
        const Rect board = World(*harness->GetScene().Find("Canvas/BoardArea/Board"));
        const Rect row = World(*Row(0));
        const float above =
            (board.y + board.height - App::Theme::kBoardMargin) - (row.y + row.height);
        const float below = row.y - (tray.y + tray.height + App::Theme::kBoardMargin);
        EXPECT_NEAR(above, below, 1.0f);
        EXPECT_GE(below, -0.5f);
    }
}

TEST_F(TrayTest, APlacedTileAndItsOutlineFitItsCell) {
    for (int message : {kCat, kEightLetters}) {
        SCOPED_TRACE(message);
        TearDown();
        SetUp();
        StartAt(message);
        std::vector<Cell*> cells = CellsOf(0);
        ASSERT_GE(cells.size(), 2u);
        // A wrong letter in the first cell: its red outline shows.
        const char16_t expected = cells[0]->_correctLetter;
        ControlableLetter* wrong = nullptr;
        for (ControlableLetter* t : PoolTiles()) {
            if (t->CorrespondingLetter() != expected) wrong = t;
        }
        ASSERT_NE(wrong, nullptr);
        Place(wrong, cells[0]);
        Settle();
        ASSERT_TRUE(Shows(wrong->_redOutline));
        const Rect slot = World(*cells[0]->_letterHolder);
        EXPECT_TRUE(Inside(World(*wrong), slot)) << "the tile covers its slot";
        // The outline stays within half the gap to the next cell.
        const Rect outline = World(*wrong->_redOutline);
        const float gap = World(*cells[1]->_letterHolder).x - (slot.x + slot.width);
        const Rect room{slot.x - gap / 2, slot.y - gap / 2, slot.width + gap, slot.height + gap};
        EXPECT_TRUE(Inside(outline, room));
    }
}

TEST_F(TrayTest, TheSendControlShowsWhetherItCanSend) {
    StartAt(kCat);
    Button* send = controller->_sentButton.Get();
    ASSERT_NE(send, nullptr);
    GameObject* icon = harness->GetScene().Find("Canvas/BoardArea/ReplyBar/Send/Icon");
    ASSERT_NE(icon, nullptr);
    auto look = [&] {
        harness->StepFrames(1);
        return std::pair{send->GetComponent<Image>()->Tint(), *Harness::ColorOf(*icon)};
    };
    // Grey disc, grey plane while the reply is not ready.
    EXPECT_EQ(look(), std::pair(App::Theme::kSendDisabled, App::Theme::kSendIconDisabled));
    std::vector<Cell*> cells = CellsOf(0);
    for (Cell* cell : cells) Place(PoolTile(cell->_correctLetter), cell);
    harness->AdvanceSeconds(0.6);
    ASSERT_TRUE(controller->SendEnabled());
    // Blue disc, white plane once it can go.
    EXPECT_EQ(look(), std::pair(App::Theme::kAccent, App::Theme::kSendIcon));
}

TEST_F(TrayTest, ChainLabelsStayLargeAndAWordTooLongShrinksToItsRoom) {
    StartAt(kChainLabels);  // "ICE CREAM" and "CAKE"
    ChainController* chains = harness->GetScene().FindObjectOfType<ChainController>();
    ASSERT_NE(chains, nullptr);
    ASSERT_GE(chains->cells.size(), 2u);
    Text* words = chains->cells.at(0)->label.Get();
    Text* word = chains->cells.at(1)->label.Get();
    EXPECT_EQ(words->FontSize(), App::Theme::kChainLabelFont) << "two words wrap instead";
    EXPECT_EQ(word->FontSize(), App::Theme::kChainLabelFont);
    word->SetText(std::u16string_view(u"SUPERCALIFRAGILISTIC"));
    harness->StepFrames(1);
    EXPECT_LT(word->FontSize(), App::Theme::kChainLabelFont);
    EXPECT_LE(word->PreferredWidth(), word->GetRectTransform()->Size().x + 0.5f);
    word->SetText(std::u16string_view(u"CAKE"));
    harness->StepFrames(1);
    EXPECT_EQ(word->FontSize(), App::Theme::kChainLabelFont) << "back to large once it fits";
}

}  // namespace
