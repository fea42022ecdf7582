#pragma once
// CellPuzzleSolver: plays every puzzle made of cells and answer tiles
// (letters with or without hints, Reverse, SelectEmoji, FinalEmoji). It
// first mends wrong tiles (swapping the right tile in, which leaves the
// count of filled cells alone, so the puzzle never ends on a wrong tile by
// accident), then fills empty cells, dragging or tapping. Now and then, as
// Habits say, it puts a wrong tile into an empty cell on purpose.

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "src/bot/BoardReading.h"
#include "src/bot/PuzzleSolver.h"

namespace Bot {

// One planned move on a BoardSeen, before it becomes a gesture.
struct CellMove {
    enum class Kind {
        DragToCell,    // tile onto an empty cell
        DragOntoTile,  // tile onto another tile (a swap)
        Tap,           // tile tapped: into the game's chosen empty cell, or back to the pool
    };
    Kind kind = Kind::DragToCell;
    int tile = -1;
    int cell = -1;       // DragToCell: the target; Tap from the pool: the cell it will fill
    int otherTile = -1;  // DragOntoTile
    bool wrong = false;
};

// Where the move leaves the tiles it touches, by the game's rules: each
// tile with its cell (-1: the pool).
std::vector<std::pair<int, int>> ExpectedPlaces(const BoardSeen& board, const CellMove& move);

// The next move on the board; none when nothing useful can be done.
std::optional<CellMove> PlanCellMove(const BoardSeen& board, Engine::RandomGenerator& rng,
                                     const Habits& habits);

class CellPuzzleSolver final : public PuzzleSolver {
public:
    int CheckLastMove() override;
    std::optional<BotMove> NextMove(const GameParts& parts, Engine::RandomGenerator& rng,
                                    const Habits& habits) override;

private:
    struct Expected {
        Engine::Ref<ControlableLetter> tile;
        Engine::Ref<Cell> cell;  // none: the pool
    };
    std::vector<Expected> _expected;
};

}  // namespace Bot
