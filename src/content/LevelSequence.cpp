/*
 * Maps a running number onto a repeating list of level themes, with Animals as the fallback.
 */
#include "src/content/LevelSequence.h"

#include <string>

#include "engine/core/Log.h"

LevelType LevelSequence::GetLevelType(int n) const {
    if (_levelSequence.empty()) {
        Engine::Log::Error("LevelSequence.GetLevelType: the sequence is empty");
        return LevelType::Animals;
    }
    int index = n % static_cast<int>(_levelSequence.size());
    // The remainder takes the sign of n: with 7 entries, 9 gives 2 but -1 stays -1, which must not
    // reach the cast below.
    if (index < 0) {
        Engine::Log::Error("LevelSequence.GetLevelType: index " + std::to_string(n) +
                           " is out of range");
        return LevelType::Animals;
    }
    return _levelSequence[static_cast<std::size_t>(index)];
}
