/*
 * Turns an ever-growing level number into a table entry and a count of completed passes; with 4
 * entries, level 10 is entry 2 after 2 passes. Each lookup checks for an empty table first, since
 * the entry count is the divisor.
 */
#include "src/content/LevelTable.h"

#include <string>

#include "engine/core/Log.h"

namespace {
void ReportEmpty(const char* operation) {
    Engine::Log::Error(std::string("LevelTable.") + operation + ": the level table is empty");
}
}  // namespace

int LevelTable::GetLoopedLevel(int levelNum) const {
    if (_level.empty()) {
        ReportEmpty("GetLoopedLevel");
        return 0;
    }
    return levelNum % Count();
}

int LevelTable::GetLoopsCount(int levelNum) const {
    if (_level.empty()) {
        ReportEmpty("GetLoopsCount");
        return 0;
    }
    // The quotient already truncates toward zero; rounding it down again as a
    // float changes nothing for integers.
    return levelNum / Count();
}

const LevelTable::Level* LevelTable::GetLevel(int levelNum) const {
    if (_level.empty()) {
        ReportEmpty("GetLevel");
        return nullptr;
    }
    int index = GetLoopedLevel(levelNum);
    // With 4 entries, -1 is still -1 after the remainder and would become a huge index in the cast
    // below.
    if (index < 0) {
        Engine::Log::Error("LevelTable.GetLevel: index " + std::to_string(levelNum) +
                           " is out of range");
        return nullptr;
    }
    return &_level[static_cast<std::size_t>(index)];
}
