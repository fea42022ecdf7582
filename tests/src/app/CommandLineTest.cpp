#include "src/app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

App::ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "wordchat");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return App::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, AppLinkAndMuteAreOptionsOfEveryCommand) {
    const auto plain = Parse({"screenshot", "--out", "x.png"});
    ASSERT_FALSE(plain.exitCode);
    EXPECT_FALSE(plain.options.appLink);
    EXPECT_FALSE(plain.options.mute);

    const auto linked =
        Parse({"--app-link", "https://example.com/?request_ids=1", "--mute", "play"});
    ASSERT_FALSE(linked.exitCode);
    EXPECT_EQ(linked.options.appLink, "https://example.com/?request_ids=1");
    EXPECT_TRUE(linked.options.mute);

    // An empty link is a link, passed on as given.
    const auto empty = Parse({"--app-link", ""});
    ASSERT_FALSE(empty.exitCode);
    EXPECT_EQ(empty.options.appLink, "");
}

// An empty --data-dir (an unset variable, most likely) must not mean the
// default folder, where the real saved game is.
TEST(CommandLineTest, AnEmptyDataDirIsRefused) {
    testing::internal::CaptureStderr();
    const auto empty = Parse({"--data-dir", "", "autoplay"});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(err.find("--data-dir"), std::string::npos) << err;
    EXPECT_NE(err.find("empty folder name"), std::string::npos) << err;
    const auto given = Parse({"--data-dir", "/tmp/somewhere"});
    ASSERT_FALSE(given.exitCode);
    EXPECT_EQ(given.options.dataDir, "/tmp/somewhere");
}

}  // namespace
