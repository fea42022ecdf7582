#pragma once
// PlayEvents: what happens on the board and in the flow that the rewards
// count and the sounds follow, raised by the level controller, the chain and
// the game manager.

#include "engine/core/Event.h"
#include "engine/core/Math.h"

struct PlayEvents {
    // A puzzle was judged right, with the world position of its board;
    // raised while LevelBuilder::curWord is still that puzzle.
    static inline Engine::Event<Engine::Vec3> PuzzleSolved;
    // A full board judged wrong, or a wrong chain.
    static inline Engine::Event<> PuzzleFailed;
    // The player skipped this message.
    static inline Engine::Event<int> MessageSkipped;
};
