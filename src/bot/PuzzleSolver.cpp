/*
 * Maps a puzzle kind to a fresh solver owned by the caller: the letter and emoji kinds share one,
 * chains have their own, and the result may be null.
 */
#include "src/bot/PuzzleSolver.h"

#include "src/bot/CellPuzzleSolver.h"
#include "src/bot/ChainPuzzleSolver.h"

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
            return std::make_unique<ChainPuzzleSolver>();
        case Type::Gap:
            return nullptr;  // nothing to play: the builder reveals it
    }
    // Reached only by a value that is none of the cases above.
    return nullptr;
}

}  // namespace Bot
