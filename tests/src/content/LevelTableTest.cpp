/*
 * Checks how an ever-growing level number is folded onto a short list: the remainder picks the
 * entry or type and the quotient counts finished rounds. An empty table answers null or zero and
 * logs one error per call, and negative numbers follow the truncating division of C++.
 */
#include "src/content/LevelTable.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/content/LevelSequence.h"
#include "src/content/LevelsData.h"

namespace {

// With three entries, level 5 gives entry 5 % 3 = 2 and loop count 5 / 3 = 1.
TEST(LevelTable, LoopsOverItsEntries) {
    LevelsData a, b, c;
    LevelTable table;
    table.Add(&a);
    table.Add(&b);
    table.Add(&c);
    struct Case {
        int levelNum, entry, loops;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {5, 2, 1}, {7, 1, 2}, {300, 0, 100}};
    // Must list the same pointers in the order of the Add calls, since levelData is compared by
    // address.
    const LevelsData* entries[] = {&a, &b, &c};
    for (const auto& k : cases) {
        EXPECT_EQ(table.GetLoopedLevel(k.levelNum), k.entry) << k.levelNum;
        EXPECT_EQ(table.GetLoopsCount(k.levelNum), k.loops) << k.levelNum;
        ASSERT_NE(table.GetLevel(k.levelNum), nullptr);
        EXPECT_EQ(table.GetLevel(k.levelNum)->levelData, entries[k.entry]) << k.levelNum;
    }
}

TEST(LevelTable, OutOfContractIndexesReportErrors) {
    LevelsData a;
    LevelTable empty;
    {
        Engine::LogCapture log;
        EXPECT_EQ(empty.GetLevel(0), nullptr);
        EXPECT_EQ(empty.GetLoopedLevel(4), 0);
        EXPECT_EQ(empty.GetLoopsCount(4), 0);
        EXPECT_EQ(log.Entries().size(), 3u);
        for (const auto& e : log.Entries()) EXPECT_EQ(e.level, Engine::LogLevel::Error);
    }
    LevelTable one;
    one.Add(&a);
    Engine::LogCapture log;
    EXPECT_EQ(one.GetLoopedLevel(-1), 0);  // -1 % 1 truncates to 0
    LevelTable two;
    // The same data added twice counts as two entries, so -3 % 2 and -3 / 2 are both -1, and
    // GetLevel refuses the negative index.
    two.Add(&a);
    two.Add(&a);
    EXPECT_EQ(two.GetLoopedLevel(-3), -1);
    EXPECT_EQ(two.GetLoopsCount(-3), -1);
    EXPECT_EQ(two.GetLevel(-3), nullptr);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "LevelTable.GetLevel: index -3 is out of range"));
}

TEST(LevelSequence, ElementAtTheLoopedIndex) {
    LevelSequence seq;
    seq.SetSequence({LevelType::Camping, LevelType::Space, LevelType::Xmas});
    struct Case {
        int n;
        LevelType type;
    } cases[] = {{0, LevelType::Camping},
                 {2, LevelType::Xmas},
                 {3, LevelType::Camping},
                 {7, LevelType::Space}};
    for (const auto& c : cases) EXPECT_EQ(seq.GetLevelType(c.n), c.type) << c.n;
}

}  // namespace
