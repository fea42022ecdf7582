#pragma once
// PuzzleSolver: decides the bot's next move on the board, one kind of
// puzzle per solver. A move is a finger gesture plus what the bot should
// know about it; the solver only reads the scene.

#include <memory>
#include <optional>
#include <string>

#include "src/bot/GameParts.h"
#include "src/bot/PointerGesture.h"
#include "src/content/LevelsData.h"

namespace Engine {
class RandomGenerator;
class Scene;
}  // namespace Engine

namespace Bot {

// How the bot plays: how often it errs and how often it taps instead of
// dragging when a tap would do the same.
struct Habits {
    double mistakeChance = 0;
    double tapChance = 0.35;
    // Chance of buying a hint, at each look at the board, when one is for sale.
    double hintChance = 0;
};

struct BotMove {
    PointerGesture gesture;
    // It puts a tile where it does not belong, on purpose.
    bool wrong = false;
    // Game seconds to let the game act on it before looking again (a tap
    // acts only after its short wait).
    double settleSeconds = 0;
};

class PuzzleSolver {
public:
    virtual ~PuzzleSolver() = default;
    // How many pieces of the last move did not end where the solver meant
    // them to (0 when it can no longer tell). Asked once the move settled.
    virtual int CheckLastMove() { return 0; }
    // None when there is nothing to do right now.
    virtual std::optional<BotMove> NextMove(const GameParts& parts, Engine::RandomGenerator& rng,
                                            const Habits& habits) = 0;
};

// The solver for a kind of puzzle; none for kinds with nothing to play
// (Gap).
std::unique_ptr<PuzzleSolver> MakeSolver(LevelsData::MessageType kind);

}  // namespace Bot
