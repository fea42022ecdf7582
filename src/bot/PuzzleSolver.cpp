#include "src/bot/PuzzleSolver.h"

#include "src/bot/CellPuzzleSolver.h"

namespace Bot {

std::unique_ptr<PuzzleSolver> MakeSolver(LevelsData::MessageType kind) {
    using Type = LevelsData::MessageType;
    switch (kind) {
        case Type::Default:
        case Type::WithoutEmoji:
        case Type::Reverse:
        case Type::SelectEmoji:
        case Type::FinalEmoji:
            return std::make_unique<CellPuzzleSolver>();
        case Type::Chain:
            // The chain is played with its own gestures (a press on an emoji
            // of the first column, a stroke through one emoji per column, a
            // release). Its solver plugs in here once the chain gestures are
            // in the game; until then the bot leaves it be and reports
            // itself stuck on it.
            return nullptr;
        case Type::Gap:
            return nullptr;  // nothing to play: the builder reveals it
    }
    return nullptr;
}

}  // namespace Bot
