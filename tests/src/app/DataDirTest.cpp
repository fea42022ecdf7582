// The data directory as the command line gets it: a place where nothing can
// be saved is refused at start, with a message and a failing exit code,
// rather than a game whose progress silently goes nowhere.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
