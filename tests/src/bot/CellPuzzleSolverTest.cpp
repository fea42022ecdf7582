// The bot's plan for cell puzzles, played on a small model of the board
// that follows the game's rules for drops, swaps and taps: with no slips it
// must solve every board without ever filling the last cell while a wrong
// tile is on the board (which would fail the puzzle and rebuild it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "src/bot/CellPuzzleSolver.h"

using Bot::BoardSeen;
using Bot::CellMove;
using Bot::Habits;
using Bot::PlanCellMove;

namespace {

// expected: the cells' letters; placed: a tile per cell ('_' none); pool:
// the tiles in the pool.
BoardSeen Board(const std::u16string& expected, const std::u16string& placed,
                const std::u16string& pool) {
    BoardSeen board;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Bot::CellSeen cell;
        cell.expected = expected[i];
        if (i < placed.size() && placed[i] != u'_') {
            cell.held = static_cast<int>(board.tiles.size());
            board.tiles.push_back({{}, {}, placed[i], static_cast<int>(i)});
        }
        board.cells.push_back(cell);
    }
    for (char16_t letter : pool) board.tiles.push_back({{}, {}, letter, -1});
    return board;
}

// The game picks the last empty cell for a tapped pool tile.
void UpdateTapTarget(BoardSeen& board) {
    board.tapTarget = -1;
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        if (board.cells[i].held < 0) board.tapTarget = static_cast<int>(i);
    }
}

void Put(BoardSeen& b, int tile, int cell) {
    if (cell < 0) {
        b.tiles[static_cast<std::size_t>(tile)].cell = -1;
        return;
    }
    b.cells[static_cast<std::size_t>(cell)].held = tile;
    b.tiles[static_cast<std::size_t>(tile)].cell = cell;
}

void Empty(BoardSeen& b, int cell) {
    if (cell >= 0) b.cells[static_cast<std::size_t>(cell)].held = -1;
}

int Filled(const BoardSeen& b) {
    return static_cast<int>(
        std::count_if(b.cells.begin(), b.cells.end(), [](const auto& c) { return c.held >= 0; }));
}

// Applies a move as the game would; true when it fills the last empty cell
// (the game then judges the puzzle).
bool Apply(BoardSeen& b, const CellMove& m) {
    const int before = Filled(b);
    const int from = b.tiles[static_cast<std::size_t>(m.tile)].cell;
    switch (m.kind) {
        case CellMove::Kind::DragToCell:
            EXPECT_LT(b.cells[static_cast<std::size_t>(m.cell)].held, 0)
                << "a drop on a covered cell hits its tile";
            Empty(b, from);
            Put(b, m.tile, m.cell);
            break;
        case CellMove::Kind::DragOntoTile: {
            const int other = b.tiles[static_cast<std::size_t>(m.otherTile)].cell;
            if (from >= 0) {
                Put(b, m.otherTile, from);
                if (other >= 0)
                    Put(b, m.tile, other);
                else
                    Put(b, m.tile, -1);
            } else if (other >= 0) {
                Put(b, m.tile, other);
                Put(b, m.otherTile, -1);
            }
            break;
        }
        case CellMove::Kind::Tap:
            if (from >= 0) {
                Empty(b, from);
                Put(b, m.tile, -1);
            } else if (b.tapTarget >= 0) {
                Put(b, m.tile, b.tapTarget);
            }
            break;
    }
    UpdateTapTarget(b);
    return Filled(b) == static_cast<int>(b.cells.size()) && Filled(b) > before;
}

struct Case {
    const char* name;
    std::u16string expected, placed, pool;
};

const Case kCases[] = {
    {"empty board", u"CAT", u"", u"CAT"},
    {"right letter pre-placed", u"CAT", u"_A", u"CT"},
    {"stray letter pre-placed", u"CAT", u"X", u"CAT"},
    {"pre-placed letter that belongs further on", u"CAT", u"A", u"CT"},
    {"two placed tiles in each other's cells", u"CAT", u"T_C", u"A"},
    {"repeated letters", u"ABA", u"__A", u"AB"},
    {"pick the right emoji", u"X", u"", u"YXY"},
    {"every emoji is right", u"X", u"", u"XXX"},
    {"long word", u"CABBAGES", u"", u"SEGABBAC"},
};

TEST(CellPuzzleSolverTest, SolvesEveryBoardWithoutEndingOnAWrongTile) {
    for (const Case& c : kCases) {
        for (double tapChance : {0.0, 0.5, 1.0}) {
            for (std::uint64_t seed = 1; seed <= 20; ++seed) {
                SCOPED_TRACE(std::string(c.name) + ", tap chance " + std::to_string(tapChance) +
                             ", seed " + std::to_string(seed));
                BoardSeen board = Board(c.expected, c.placed, c.pool);
                UpdateTapTarget(board);
                Engine::RandomGenerator rng(seed);
                Habits habits;
                habits.tapChance = tapChance;
                bool ended = false;
                for (int moves = 0; moves < 40 && !ended; ++moves) {
                    const auto move = PlanCellMove(board, rng, habits);
                    ASSERT_TRUE(move.has_value()) << "no move on an unsolved board";
                    EXPECT_FALSE(move->wrong);
                    const auto expected = Bot::ExpectedPlaces(board, *move);
                    ended = Apply(board, *move);
                    // What the bot will check the game against.
                    for (const auto& [tile, cell] : expected) {
                        EXPECT_EQ(board.tiles[static_cast<std::size_t>(tile)].cell, cell);
                    }
                }
                ASSERT_TRUE(ended);
                EXPECT_TRUE(board.Solved());
                EXPECT_FALSE(PlanCellMove(board, rng, habits).has_value());
            }
        }
    }
}

TEST(CellPuzzleSolverTest, SlipsPutAWrongTileIntoAnEmptyCellWhereOneExists) {
    Habits always;
    always.mistakeChance = 1;
    Engine::RandomGenerator rng(3);
    BoardSeen board = Board(u"CAT", u"", u"CAT");
    UpdateTapTarget(board);
    const auto slip = PlanCellMove(board, rng, always);
    ASSERT_TRUE(slip.has_value());
    EXPECT_TRUE(slip->wrong);
    Apply(board, *slip);
    const int cell = board.tiles[static_cast<std::size_t>(slip->tile)].cell;
    ASSERT_GE(cell, 0);
    EXPECT_NE(board.tiles[static_cast<std::size_t>(slip->tile)].letter,
              board.cells[static_cast<std::size_t>(cell)].expected);

    // No tile can be wrong: the move is a right one.
    BoardSeen anyEmoji = Board(u"X", u"", u"XXX");
    UpdateTapTarget(anyEmoji);
    const auto right = PlanCellMove(anyEmoji, rng, always);
    ASSERT_TRUE(right.has_value());
    EXPECT_FALSE(right->wrong);
}

TEST(CellPuzzleSolverTest, WithSlipsEveryBoardIsSolvedInTheEnd) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Engine::RandomGenerator rng(11);
        Habits habits;
        habits.mistakeChance = 0.3;
        bool solved = false;
        // A board that ends on a wrong tile is built again from the start.
        for (int attempt = 0; attempt < 30 && !solved; ++attempt) {
            BoardSeen board = Board(c.expected, c.placed, c.pool);
            UpdateTapTarget(board);
            for (int moves = 0; moves < 60; ++moves) {
                const auto move = PlanCellMove(board, rng, habits);
                ASSERT_TRUE(move.has_value());
                if (Apply(board, *move)) break;
            }
            solved = board.Solved();
        }
        EXPECT_TRUE(solved);
    }
}

}  // namespace
