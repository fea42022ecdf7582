#pragma once
// BoardReading: what the player sees of a cell puzzle (letter and emoji
// puzzles), read from the scene: each cell with the letter it expects and
// the tile it holds, each tile with its letter and place, and where on
// screen to put a finger for each. Reading only; nothing here moves.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/bot/GameParts.h"
#include "src/content/LevelsData.h"

class Cell;
class ControlableLetter;

namespace Bot {

struct TileSeen {
    Engine::Ref<ControlableLetter> tile;
    Engine::Vec2 center;  // screen pixels, y up
    char16_t letter = 0;
    int cell = -1;  // index into BoardSeen::cells; -1 in the pool
};

struct CellSeen {
    Engine::Ref<Cell> cell;
    Engine::Vec2 slot;  // the centre of the place a tile goes (screen pixels)
    char16_t expected = 0;
    int held = -1;  // index into BoardSeen::tiles; -1 when empty
};

struct BoardSeen {
    std::vector<CellSeen> cells;
    std::vector<TileSeen> tiles;
    // The cell a tap on a pool tile fills, as the game picks it; -1 none.
    int tapTarget = -1;

    bool Right(const CellSeen& c) const {
        return c.held >= 0 && tiles[static_cast<std::size_t>(c.held)].letter == c.expected;
    }
    bool Solved() const;
};

// The kind of the puzzle at the builder's cursor; none past the last one
// or without a conversation.
std::optional<LevelsData::MessageType> CurrentPuzzleKind();

// True when the board of this kind of puzzle is on view, still and open to
// moves: the contact not typing, the board faded in, its start animation
// over, and its pieces free (tiles not frozen; no chain waiting to be
// wiped).
bool BoardAtRest(const GameParts& parts, LevelsData::MessageType kind);

// The current cell puzzle; empty when it has no cells.
BoardSeen ReadBoard(const GameParts& parts);

}  // namespace Bot
