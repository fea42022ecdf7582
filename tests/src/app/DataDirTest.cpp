// The data directory as the command line gets it: a place where nothing can
// be saved is refused at start, with a message and a failing exit code,
// rather than a game whose progress silently goes nowhere.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/FolderLock.h"
#include "src/app/App.h"
#include "src/app/CommandLine.h"

namespace {

TEST(DataDirTest, AFileInTheWayIsRefused) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wordchat-datadir-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "not a folder";

    for (const std::string& dataDir :
         {(dir / "file").string(), (dir / "file" / "below").string()}) {
        SCOPED_TRACE(dataDir);
        App::Options options;
        options.command = App::Command::DumpScene;
        options.dataDir = dataDir;
        testing::internal::CaptureStderr();
        const int code = App::Run(options);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.find("cannot use the data directory " + dataDir), std::string::npos) << err;
        EXPECT_NE(err.find("--data-dir"), std::string::npos) << err;
    }
    std::ifstream in(dir / "file");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "not a folder");
    std::filesystem::remove_all(dir);
}

// A second game on a folder another one plays in is refused before it
// writes anything; a --start preview, which saves nothing, may look.
TEST(DataDirTest, ASecondGameOnTheSameFolderIsRefused) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wordchat-twice-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::FolderLock first;
    std::string error;
    ASSERT_EQ(first.Acquire(dir.string(), error), Engine::FolderLock::Result::Locked) << error;

    struct Case {
        const char* start;
        int code;
    };
    for (const Case& c : {Case{"", 1}, Case{"conversations/alex", 0}}) {
        SCOPED_TRACE(c.start);
        App::Options options;
        options.command = App::Command::DumpScene;
        options.dataDir = dir.string();
        options.start = c.start;
        options.seconds = 0.1f;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(App::Run(options), c.code);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.code == 0) {
            EXPECT_NE(out.find("\"ReplyLine\""), std::string::npos) << err;
        }
        if (c.code == 1) {
            EXPECT_NE(err.find("another wordchat is already running on the data directory " +
                               dir.string()),
                      std::string::npos)
                << err;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
    }
    // Once the first game is gone, the folder is free again.
    first.Release();
    Engine::FolderLock second;
    EXPECT_EQ(second.Acquire(dir.string(), error), Engine::FolderLock::Result::Locked) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
