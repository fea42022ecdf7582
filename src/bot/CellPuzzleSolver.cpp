/*
 * Plays cell puzzles one gesture at a time and remembers where each gesture should leave the
 * tiles. NextMove reads the board, lets PlanCellMove choose a move as indices into that reading,
 * has ExpectedPlaces work out where the touched tiles should end up, and only then turns the plan
 * into screen points. CheckLastMove compares those stored places with the live tiles, so it has to
 * run before the next NextMove replaces them. The random choices draw from the caller's generator,
 * so the order of the draws shapes the play for a given seed.
 */
#include "src/bot/CellPuzzleSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/GameObject.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/interaction/ClckAnimHandler.h"

namespace Bot {

namespace {

// A tap acts only after the tap feedback's wait; the bot looks again a
// frame or two after that.
constexpr double kTapSettleExtra = 0.05;
// Shorter than the wait after a tap, which must also outlast ClckAnimHandler's own delay.
constexpr double kDragSettle = 0.03;

// Glide speed of a dragging finger: screen pixels per frame, within limits.
constexpr float kGlidePixelsPerFrame = 45;
constexpr int kMinGlideFrames = 5;
constexpr int kMaxGlideFrames = 16;

// The list must not be empty. The result refers into it, so when the list is a temporary the value
// has to be copied within the same expression, as Fill's int parameter does.
template <typename T>
const T& Pick(const std::vector<T>& items, Engine::RandomGenerator& rng) {
    return items[static_cast<std::size_t>(rng.Next(static_cast<int>(items.size())))];
}

// Gives indices into board.tiles. With equal false it returns the pool tiles with any other
// letter, which is what a slip needs; tiles already in a cell are left out either way.
std::vector<int> PoolTilesWithLetter(const BoardSeen& board, char16_t letter, bool equal) {
    std::vector<int> out;
    for (std::size_t i = 0; i < board.tiles.size(); ++i) {
        const TileSeen& t = board.tiles[i];
        if (t.cell < 0 && (t.letter == letter) == equal) out.push_back(static_cast<int>(i));
    }
    return out;
}

// Into an empty cell: a tap when it lands there anyway and the habit says
// so, else a drag.
CellMove Fill(const BoardSeen& board, int tile, int cell, bool wrong, Engine::RandomGenerator& rng,
              const Habits& habits) {
    CellMove move;
    move.tile = tile;
    move.cell = cell;
    move.wrong = wrong;
    // A tap cannot choose its cell, so any cell but the tap target needs a drag. The random draw
    // happens only when the cells match.
    const bool tap = cell == board.tapTarget && rng.NextDouble() < habits.tapChance;
    move.kind = tap ? CellMove::Kind::Tap : CellMove::Kind::DragToCell;
    return move;
}

CellMove Swap(int tile, int otherTile) {
    CellMove move;
    move.kind = CellMove::Kind::DragOntoTile;
    move.tile = tile;
    move.otherTile = otherTile;
    return move;
}

}  // namespace

// Tries, in order, a deliberate slip, mending a wrong cell, and filling an empty one. Each call
// plans from the board alone, so a repair that takes several moves is carried on by later calls.
std::optional<CellMove> PlanCellMove(const BoardSeen& board, Engine::RandomGenerator& rng,
                                     const Habits& habits) {
    if (board.cells.empty() || board.Solved()) return std::nullopt;
    std::vector<int> empty, wrong;
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        const CellSeen& c = board.cells[i];
        if (c.held < 0)
            empty.push_back(static_cast<int>(i));
        else if (!board.Right(c))
            wrong.push_back(static_cast<int>(i));
    }
    auto cell = [&board](int i) -> const CellSeen& {
        return board.cells[static_cast<std::size_t>(i)];
    };
    // Only for cells with a tile (held of 0 or more), which is true of the indices in wrong.
    auto heldLetter = [&board, &cell](int i) {
        return board.tiles[static_cast<std::size_t>(cell(i).held)].letter;
    };

    // A slip: a wrong tile into an empty cell (the last one ends the puzzle
    // in failure and it is built again).
    if (habits.mistakeChance > 0 && rng.NextDouble() < habits.mistakeChance) {
        // Only cells for which the pool has a tile of another letter can take a slip. With no such
        // cell, planning goes on to an honest move.
        std::vector<int> targets;
        for (int e : empty) {
            if (!PoolTilesWithLetter(board, cell(e).expected, false).empty()) targets.push_back(e);
        }
        if (!targets.empty()) {
            const int e = Pick(targets, rng);
            return Fill(board, Pick(PoolTilesWithLetter(board, cell(e).expected, false), rng), e,
                        true, rng, habits);
        }
    }

    // Mend wrong tiles by swapping the right one in.
    if (!wrong.empty()) {
        std::vector<int> order = wrong;
        // Shuffles the wrong cells so they are not mended from left to right: with three, the last
        // swaps with index 0 to 2, then the middle one with 0 or 1.
        for (std::size_t i = order.size(); i > 1; --i) {
            std::swap(order[i - 1], order[static_cast<std::size_t>(rng.Next(static_cast<int>(i)))]);
        }
        for (int w : order) {
            const std::vector<int> fromPool = PoolTilesWithLetter(board, cell(w).expected, true);
            if (!fromPool.empty()) return Swap(Pick(fromPool, rng), cell(w).held);
            // With no right tile in the pool, look for it in another wrong cell. Cells that are
            // already right are not searched, so none is broken up. If cells expecting A and B
            // hold B and A, one swap mends both.
            for (int v : wrong) {
                if (v != w && heldLetter(v) == cell(w).expected)
                    return Swap(cell(v).held, cell(w).held);
            }
        }
        // A wrong tile that belongs in an empty cell moves there.
        for (int w : order) {
            for (int e : empty) {
                if (cell(e).expected == heldLetter(w)) {
                    CellMove move;
                    move.kind = CellMove::Kind::DragToCell;
                    move.tile = cell(w).held;
                    move.cell = e;
                    return move;
                }
            }
        }
        // Nothing right to swap in: the wrong tile goes back to the pool.
        CellMove move;
        move.kind = CellMove::Kind::Tap;
        // The order was shuffled, so this is a random wrong cell. Emptying it lets the next call
        // plan with one more free cell and one more pool tile.
        move.tile = cell(order.front()).held;
        return move;
    }

    // Fill an empty cell with its tile.
    std::vector<int> fillable;
    for (int e : empty) {
        if (!PoolTilesWithLetter(board, cell(e).expected, true).empty()) fillable.push_back(e);
    }
    if (fillable.empty()) return std::nullopt;
    int target = Pick(fillable, rng);
    // A player who taps aims at the cell the tap fills.
    if (std::find(fillable.begin(), fillable.end(), board.tapTarget) != fillable.end() &&
        rng.NextDouble() < habits.tapChance) {
        // This only picks the cell; Fill draws again between tap and drag. With two fillable cells
        // and tapChance 0.5, the tap target is chosen 0.75 of the time and tapped in half of
        // those.
        target = board.tapTarget;
    }
    return Fill(board, Pick(PoolTilesWithLetter(board, cell(target).expected, true), rng), target,
                false, rng, habits);
}

std::vector<std::pair<int, int>> ExpectedPlaces(const BoardSeen& board, const CellMove& move) {
    const int from = board.tiles[static_cast<std::size_t>(move.tile)].cell;
    switch (move.kind) {
        case CellMove::Kind::DragToCell:
            return {{move.tile, move.cell}};
        case CellMove::Kind::Tap:
            // Tapping a tile that sits in a cell sends it back to the pool.
            return {{move.tile, from >= 0 ? -1 : board.tapTarget}};
        case CellMove::Kind::DragOntoTile: {
            const int other = board.tiles[static_cast<std::size_t>(move.otherTile)].cell;
            // The two trade places; between two pool tiles nothing happens.
            if (from < 0 && other < 0) return {{move.tile, -1}, {move.otherTile, -1}};
            // A pool tile 4 dropped on tile 1 in cell 2 gives {4, 2} and {1, -1}: the pool tile
            // takes the cell and the other goes to the pool.
            return {{move.tile, other}, {move.otherTile, from}};
        }
    }
    return {};
}

int CellPuzzleSolver::CheckLastMove() {
    int surprises = 0;
    for (const Expected& e : _expected) {
        const ControlableLetter* tile = e.tile.Get();
        if (!tile) continue;  // the board has been built again
        // A tile meant for the pool was stored with an empty cell reference, so it matches only a
        // tile that has no cell.
        if (tile->Cell.Get() != e.cell.Get()) ++surprises;
    }
    _expected.clear();
    return surprises;
}

std::optional<BotMove> CellPuzzleSolver::NextMove(const GameParts& parts,
                                                  Engine::RandomGenerator& rng,
                                                  const Habits& habits) {
    const BoardSeen board = ReadBoard(parts);
    const std::optional<CellMove> plan = PlanCellMove(board, rng, habits);
    if (!plan) return std::nullopt;
    const TileSeen& tile = board.tiles[static_cast<std::size_t>(plan->tile)];
    // Keep references, not indices: the board is a local reading, and its indices mean nothing
    // once the next one is made.
    _expected.clear();
    for (const auto& [t, c] : ExpectedPlaces(board, *plan)) {
        _expected.push_back(
            {board.tiles[static_cast<std::size_t>(t)].tile,
             c >= 0 ? board.cells[static_cast<std::size_t>(c)].cell : Engine::Ref<Cell>()});
    }

    BotMove move;
    move.wrong = plan->wrong;
    if (plan->kind == CellMove::Kind::Tap) {
        move.gesture = PointerGesture::Tap(tile.center);
        move.settleSeconds = ClckAnimHandler::_waitTime + kTapSettleExtra;
        return move;
    }
    const Engine::Vec2 to = plan->kind == CellMove::Kind::DragOntoTile
                                ? board.tiles[static_cast<std::size_t>(plan->otherTile)].center
                                : board.cells[static_cast<std::size_t>(plan->cell)].slot;
    // Used when there is no event system or the tile is gone; otherwise the drag takes the
    // threshold the event system gives for this tile.
    float threshold = 10;
    if (const Engine::EventSystem* events = Engine::EventSystem::Current(); events && tile.tile) {
        threshold = events->DragThresholdPixels(&tile.tile.Get()->GetGameObject());
    }
    // The glide takes longer over a longer way, within limits: 450 pixels gives 10 frames, 90
    // gives 2 and is raised to 5, 900 gives 20 and is cut to 16.
    const int frames = std::clamp(
        static_cast<int>(std::lround((to - tile.center).Length() / kGlidePixelsPerFrame)),
        kMinGlideFrames, kMaxGlideFrames);
    move.gesture = PointerGesture::Drag(tile.center, to, threshold, frames);
    move.settleSeconds = kDragSettle;
    return move;
}

}  // namespace Bot
