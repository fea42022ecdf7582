/*
 * Checks logging through its two outputs, an in-memory capture and a file, and the parsing of
 * level names. The file tests follow one order: remove any old file, open it as the sink, log,
 * switch back to standard error, then read the file. The sink and the minimum level are shared by
 * the whole process, so each test that changes them puts them back.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace Engine;

TEST(LogTest, CaptureRecordsLevelMessageAndContext) {
    LogCapture capture;
    int marker = 0;
    // Only the address counts: the marker is no real Object, so logging must pass the context
    // along without reading through it.
    const Object* context = reinterpret_cast<const Object*>(&marker);
    Log::Info("NEW GAME STARTED");
    Log::Warning("no such letter in Alphabet", context);
    Log::Error("prefab not found");
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[1].context, context);
    EXPECT_EQ(capture.Text(),
              "info NEW GAME STARTED\nwarning no such letter in Alphabet\nerror prefab not found");
    EXPECT_EQ(capture.Count("NEW GAME STARTED"), 1);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Alphabet"));
    EXPECT_FALSE(capture.Has(LogLevel::Error, "Alphabet"));
}

TEST(LogTest, FileSinkWritesLevelSpaceMessageAndHonoursTheMinimum) {
    // The process id keeps test processes running at the same time from writing to one file.
    std::string path = "/tmp/wordchat-logtest-" + std::to_string(getpid()) + ".log";
    std::remove(path.c_str());
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("dropped");
    Log::Warning("key++ = 3");
    Log::Error("bad");
    Log::SetMinimumLevel(LogLevel::Info);
    Log::UseStandardError();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "warning key++ = 3\nerror bad\n");
    std::remove(path.c_str());
    EXPECT_FALSE(Log::OpenFile("/nonexistent-dir/x.log"));
}

TEST(LogTest, ParsesLevelNames) {
    LogLevel level = LogLevel::Info;
    EXPECT_TRUE(ParseLogLevel("error", level));
    EXPECT_EQ(level, LogLevel::Error);
    // Names match by exact case, and a name that is not a level is reported by the return value.
    EXPECT_FALSE(ParseLogLevel("ERROR", level));
    EXPECT_FALSE(ParseLogLevel("debug", level));
}

// Outside input quoted in a message (a content id, a file name) can hold
// anything: it must not start a line of its own or make one megabytes long.
TEST(LogTest, EveryEntryIsOneBoundedLine) {
    // Control characters come out as visible escapes, including the two-byte U+0085, while an
    // ordinary é stays as it is. The limit counts the message's bytes, not the level before it or
    // the cut notice after it: é takes two, leaving kMaxLogLineBytes - 2 for the x's. The total in
    // the notice is the uncut size, 3 * 1024 * 1024 = 3145728.
    struct Case {
        std::string message, written;
    };
    const std::string big(3 * 1024 * 1024, 'x');
    const Case cases[] = {
        {"no sprite 'results/x\nerror FORGED'", "no sprite 'results/x\\nerror FORGED'"},
        {"a\r\tb\x01\x7f", "a\\r\\tb\\x01\\x7f"},
        {"nel \xC2\x85 and \xC3\xA9", "nel \\x85 and \xC3\xA9"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {big, std::string(kMaxLogLineBytes, 'x') + "... (cut; 3145728 bytes in all)"},
        // A cut never splits a character.
        {"\xC3\xA9" + big,
         "\xC3\xA9" + std::string(kMaxLogLineBytes - 2, 'x') + "... (cut; 3145730 bytes in all)"},
    };
    std::string path = "/tmp/wordchat-logline-" + std::to_string(getpid()) + ".log";
    for (const Case& c : cases) {
        std::remove(path.c_str());
        ASSERT_TRUE(Log::OpenFile(path));
        Log::Warning(c.message);
        Log::UseStandardError();
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "warning " + c.written + "\n") << c.written.substr(0, 60);
    }
    std::remove(path.c_str());
    // Cut inside a two-byte character: it goes whole.
    EXPECT_EQ(OneLine("ab\xC3\xA9z", 3), "ab... (cut; 5 bytes in all)");
}
