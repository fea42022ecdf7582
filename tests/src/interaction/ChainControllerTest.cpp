// What the chain controller keeps for a chain board: labels by column,
// emojis with their columns, the grid sized by the tallest column, and the
// reset between boards. Also the column label's colours.
#include "src/interaction/ChainController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GridLayoutGroup.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"
#include "src/board/EmojiControllable.h"
#include "src/interaction/ChainCell.h"

using namespace Engine;

namespace {

class ChainControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& node = harness.GetScene().CreateObject("Chain");
        grid = node.AddComponent<GridLayoutGroup>();
        grid->SetSpacing({30, 0});
        chains = node.AddComponent<ChainController>();
        chains->Container = grid;
        chains->SizesData = {{2, {200, 180}, 24}, {3, {200, 150}, 12}};
    }
    // An emoji tile under the chain node, registered for column.
    EmojiControllable* AddEmoji(int column) {
        GameObject& e = harness.GetScene().CreateObject("Emoji", &chains->GetGameObject());
        auto* emoji = e.AddComponent<EmojiControllable>();
        chains->Add(emoji, column);
        return emoji;
    }
    ChainCell* MakeLabel() {
        GameObject& l = harness.GetScene().CreateObject("Label");
        auto* cell = l.AddComponent<ChainCell>();
        cell->label = l.AddComponent<Text>();
        return cell;
    }

    Harness harness;
    GridLayoutGroup* grid = nullptr;
    ChainController* chains = nullptr;
};

TEST_F(ChainControllerTest, TheGridIsSizedForTheTallestColumn) {
    struct Case {
        std::vector<int> columns;  // column of each emoji, in order
        Vec2 cell;
        float spacingY;
        int errors;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {200, 180}, 24, 0},
        {{0, 0, 0, 1, 1}, {200, 150}, 12, 0},
        // Four in a column has no entry: the first entry, and the error.
        {{0, 0, 0, 0, 1}, {200, 180}, 24, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns.size());
        chains->Reset();
        grid->SetCellSize({1, 1});
        for (int column : c.columns) AddEmoji(column);
        LogCapture log;
        chains->CalculateSize();
        EXPECT_EQ(grid->CellSize(), c.cell);
        EXPECT_EQ(grid->Spacing(), Vec2(30, c.spacingY));  // the horizontal spacing stays
        EXPECT_EQ(log.Count("Have no size data for COLUMN SIZE 4"), c.errors);
        EXPECT_EQ(chains->GetLastColumnId(), 1);
    }
}

TEST_F(ChainControllerTest, ResetForgetsTheBoardButKeepsPlusesAndCurrent) {
    ChainCell* first = MakeLabel();
    ChainCell* second = MakeLabel();
    chains->AddCell(first, 0);
    chains->AddCell(second, 0);  // replaces
    EXPECT_EQ(chains->cells.at(0).Get(), second);
    chains->Pluses = 2;
    EmojiControllable* emoji = AddEmoji(0);
    chains->selected.push_back(chains->currentEmojies[0]);
    chains->current = chains->currentEmojies[0];
    GameObject& line = harness.GetScene().CreateObject("Line", &chains->GetGameObject());
    chains->lines.emplace_back(line.AddComponent<UILineRenderer>());
    const Ref<GameObject> lineRef = &line;

    chains->Reset();
    EXPECT_TRUE(chains->currentEmojies.empty());
    EXPECT_TRUE(chains->selected.empty());
    EXPECT_TRUE(chains->cells.empty());
    EXPECT_TRUE(chains->lines.empty());
    EXPECT_FALSE(lineRef);  // destroyed, not kept
    EXPECT_EQ(chains->Pluses, 2);
    ASSERT_TRUE(chains->current.has_value());
    EXPECT_EQ(chains->current->Emoji.Get(), emoji);
}

TEST_F(ChainControllerTest, ALabelReadsGreyUntilSelected) {
    ChainCell* cell = MakeLabel();
    cell->label->SetColor(Color::Red());
    cell->Set(u"ICE CREAM");
    EXPECT_EQ(cell->label->GetText(), u"ICE CREAM");
    EXPECT_EQ(cell->label->GetColor(), Color::Grey());
    cell->SetSelected(true);
    EXPECT_EQ(cell->label->GetColor(), Color::Black());
    cell->SetSelected(false);
    EXPECT_EQ(cell->label->GetColor(), Color::Grey());
}

}  // namespace
