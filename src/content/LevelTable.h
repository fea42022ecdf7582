#pragma once
// The order in which conversations are played. Indexes past the end loop
// back to the first entry, so play runs through the table forever.

#include <vector>

class LevelsData;

class LevelTable {
public:
    // Finished-conversation counts at which each tutorial card opens
    // (`_tutorials` in level_table.json; a missing key keeps its value here).
    struct Tutorials {
        int WithoutTutorial = 2;
        int ReverseTutorial = 3;
        int WordReverseTutorial = 4;
        int ChainTutorialLevel = 5;
        int FinalEmojiTutorial = -1;  // -1: no card
        bool authored = false;        // the table gives them (only then are they checked)
    };

    class Level {
    public:
        const LevelsData* levelData = nullptr;
    };

    // Entry at GetLoopedLevel(levelNum). An empty table or a negative index is
    // outside the contract: logged as an out-of-range error, none.
    const Level* GetLevel(int levelNum) const;
    // levelNum mod the entry count (remainder truncated toward zero).
    int GetLoopedLevel(int levelNum) const;
    // Full passes over the table before levelNum.
    int GetLoopsCount(int levelNum) const;

    int Count() const { return static_cast<int>(_level.size()); }
    const std::vector<Level>& Levels() const { return _level; }
    void SetLevels(std::vector<Level> levels) { _level = std::move(levels); }
    void Add(const LevelsData* levelData) { _level.push_back(Level{levelData}); }

    const Tutorials& TutorialCounts() const { return _tutorials; }
    Tutorials& TutorialCounts() { return _tutorials; }

private:
    std::vector<Level> _level;
    Tutorials _tutorials;
};
