// The earnings file beside prefs.json: what it keeps, how a bad one reads
// (as 0, with a warning naming the file), and that a preview never writes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "src/progress/PlayerStatistics.h"
#include "src/progress/RewardsStore.h"

using Engine::LogLevel;
using TAVU::PlayerStats::ConversationEarnings;
using TAVU::PlayerStats::PlayerStatistics;
using TAVU::PlayerStats::RewardsStore;

namespace {

class RewardsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("wordchat-rewards-store-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Open();
    }
    void TearDown() override {
        PlayerStatistics::Reset();
        std::filesystem::remove_all(dir);
    }
    void Open() {
        PlayerStatistics::Reset();
        prefs = std::make_unique<Engine::Prefs>((dir / "prefs.json").string());
        PlayerStatistics::SetUp(prefs.get(), nullptr);
    }
    std::string Path() const { return (dir / "rewards.json").string(); }
    void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
    std::string Read() const {
        std::string text, error;
        Engine::ReadTextFile(Path(), text, error);
        return text;
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine::Prefs> prefs;
    Engine::LogCapture log;
};

TEST_F(RewardsStoreTest, LivesBesidePrefsAndReadsBackWhatItWrote) {
    EXPECT_EQ(RewardsStore::Path(), Path());
    ConversationEarnings& e = RewardsStore::Current();
    EXPECT_EQ(e, ConversationEarnings()) << "no file: a fresh state";
    e.conversation = "conversations/mum";
    e.pass = 4;
    e.wrongMoves = 2;
    e.skipped = {1, 3};
    e.paid = {{0, 0}, {2, 1}};
    e.awarded = true;
    e.stars = 2;
    e.replay = true;
    RewardsStore::Save();
    EXPECT_EQ(
        Read(),
        "{\"conversation\":\"conversations/mum\",\"pass\":4,\"wrongMoves\":2,\"skipped\":[1,3],"
        "\"paid\":[[0,0],[2,1]],\"awarded\":true,\"stars\":2,\"replay\":true}");
    const ConversationEarnings written = e;
    Open();
    EXPECT_EQ(RewardsStore::Current(), written);
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    // The saved record keeps its members: nothing of this goes into it.
    EXPECT_EQ(prefs->GetString("PlayerData").find("wrongMoves"), std::string::npos);
}

TEST_F(RewardsStoreTest, BadOrMissingValuesReadAsZeroWithAWarningNamingTheFile) {
    struct Case {
        const char* text;
        const char* warning;  // part of the one warning expected
    };
    for (const Case& c : {
             Case{"not json", "the earnings of this conversation start from 0"},
             Case{"[1,2]", "not a JSON object"},
             Case{R"({"conversation":"c","pass":1,"wrongMoves":-3,"skipped":[],"paid":[],)"
                  R"("awarded":false,"stars":0,"replay":false})",
                  "'wrongMoves' is not a count"},
             Case{R"({"conversation":"c","pass":1,"skipped":[],"paid":[],"awarded":false,)"
                  R"("stars":0,"replay":false})",
                  "'wrongMoves' is missing"},
             Case{R"({"conversation":"c","pass":1,"wrongMoves":"many","skipped":[],"paid":[],)"
                  R"("awarded":false,"stars":0,"replay":false})",
                  "'wrongMoves' is not a count"},
             Case{R"({"conversation":"c","pass":1,"wrongMoves":0,"skipped":[2,"x"],"paid":[[1]],)"
                  R"("awarded":false,"stars":0,"replay":false})",
                  "'skipped' has bad entries"},
             Case{R"({"conversation":"c","pass":1,"wrongMoves":0,"skipped":[],"paid":[],)"
                  R"("awarded":"yes","stars":9,"replay":false})",
                  "'awarded' is not true or false"},
         }) {
        SCOPED_TRACE(c.text);
        Write(c.text);
        Open();
        log.Clear();
        const ConversationEarnings& e = RewardsStore::Current();
        EXPECT_EQ(e.wrongMoves, 0);
        EXPECT_FALSE(e.awarded);
        EXPECT_LE(e.stars, 3);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, Path()),
                  static_cast<int>(log.Entries().size()))
            << log.Text();
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, c.warning), 1) << log.Text();
    }
    // Good entries next to bad ones are kept.
    Write(R"({"conversation":"c","pass":1,"wrongMoves":1,"skipped":[2,"x",0],"paid":[[1],[0,2]],)"
          R"("awarded":true,"stars":2,"replay":false})");
    Open();
    EXPECT_EQ(RewardsStore::Current().skipped, (std::vector<int>{0, 2}));
    EXPECT_EQ(RewardsStore::Current().paid, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(RewardsStore::Current().wrongMoves, 1);
}

TEST_F(RewardsStoreTest, AWriteCutOffByACrashLeavesTheOldFileAndNoTemporaryOneNextRun) {
    RewardsStore::Current().wrongMoves = 1;
    RewardsStore::Save();
    Engine::SetAtomicWriteHook([](Engine::AtomicWriteStage stage, const std::string&) {
        return stage == Engine::AtomicWriteStage::TempSynced ? Engine::AtomicWriteFault::Crash
                                                             : Engine::AtomicWriteFault::None;
    });
    RewardsStore::Current().wrongMoves = 2;
    RewardsStore::Save();
    Engine::SetAtomicWriteHook(nullptr);
    Open();
    EXPECT_EQ(RewardsStore::Current().wrongMoves, 1);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("rewards.json.tmp"), std::string::npos)
            << entry.path();
}

TEST_F(RewardsStoreTest, AnOversizedFileReadsAsAFreshState) {
    Write(std::string(RewardsStore::kMaxFileBytes + 1, ' '));
    EXPECT_EQ(RewardsStore::Current(), ConversationEarnings());
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, Path()), 1) << log.Text();
}

TEST_F(RewardsStoreTest, APreviewWritesNothingUntilItIsReleased) {
    prefs->HoldWrites();
    RewardsStore::Current().wrongMoves = 5;
    RewardsStore::Save();
    EXPECT_FALSE(std::filesystem::exists(Path()));
    prefs->ReleaseWrites();
    RewardsStore::Flush();
    EXPECT_NE(Read().find("\"wrongMoves\":5"), std::string::npos);
}

}  // namespace
