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
    EXPECT_FALSE(ParseLogLevel("ERROR", level));
    EXPECT_FALSE(ParseLogLevel("debug", level));
}
