#pragma once
// A cyclic sequence of level themes. The level loop itself follows the
// LevelTable; this is kept for theming.

#include <array>
#include <cstdint>
#include <vector>

enum class LevelType : std::int32_t { Animals, Camping, Fruit, Pirates, Space, Xmas, Test };

inline constexpr std::array<const char*, 7> kLevelTypeNames = {
    "Animals", "Camping", "Fruit", "Pirates", "Space", "Xmas", "Test",
};

class LevelSequence {
public:
    // Element n mod the length (truncated remainder). An empty sequence or a
    // negative n is outside the contract: logged as an error, Animals.
    LevelType GetLevelType(int n) const;

    const std::vector<LevelType>& Sequence() const { return _levelSequence; }
    void SetSequence(std::vector<LevelType> sequence) { _levelSequence = std::move(sequence); }

private:
    std::vector<LevelType> _levelSequence;
};
