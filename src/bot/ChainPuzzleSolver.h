#pragma once
// ChainPuzzleSolver: plays the emoji chain. It presses a right emoji of the
// first column and strokes through a right emoji of each next column,
// moving along its own column first, so that the only new emoji under the
// finger is the one it means to link. A slip routes through a wrong emoji
// instead: the game wipes that chain half a second later and the bot tries
// again.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "src/bot/PuzzleSolver.h"

class ChainController;

namespace Bot {

struct ChainSeen {
    struct Emoji {
        Engine::Vec2 center;  // screen pixels, y up
        int column = 0;
        bool right = false;
    };
    std::vector<Emoji> emojis;
    int columns = 0;
};

ChainSeen ReadChain(const ChainController& chain);

struct ChainPlan {
    std::vector<int> path;  // one index into ChainSeen::emojis per column, left to right
    bool wrong = false;
};

// None when some column offers no emoji to link (or no right one, unless
// slipping).
std::optional<ChainPlan> PlanChain(const ChainSeen& chain, Engine::RandomGenerator& rng,
                                   const Habits& habits);

// The finger's way for a plan: from each emoji along its column to the
// height of the next one, then across onto it.
std::vector<Engine::Vec2> StrokeFor(const ChainSeen& chain, const ChainPlan& plan);

class ChainPuzzleSolver final : public PuzzleSolver {
public:
    std::optional<BotMove> NextMove(const GameParts& parts, Engine::RandomGenerator& rng,
                                    const Habits& habits) override;
};

}  // namespace Bot
