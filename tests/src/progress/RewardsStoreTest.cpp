// The earnings beside the record in prefs.json: what they keep, how a bad
// text reads (as 0, with a warning naming where), that a step's record and
// earnings reach the disk in one write, that a preview never writes them,
// and that an earlier version's rewards.json is taken over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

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
    std::string PrefsPath() const { return (dir / "prefs.json").string(); }
    std::string LegacyPath() const { return (dir / "rewards.json").string(); }
    // prefs.json as a run left it, with text as the earnings.
    void Write(const std::string& text) const {
        nlohmann::json doc{{std::string(RewardsStore::DataKey), text}};
        std::ofstream(PrefsPath(), std::ios::binary) << doc.dump();
    }
    // The stored earnings and record, as on disk.
    std::string OnDisk(std::string_view key = RewardsStore::DataKey) const {
        std::string text, error;
        Engine::ReadTextFile(PrefsPath(), text, error);
        nlohmann::json doc;
        if (!Engine::ParseJson(text, doc, error) || !doc.contains(std::string(key))) return {};
        return doc[std::string(key)].get<std::string>();
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine::Prefs> prefs;
    Engine::LogCapture log;
};

TEST_F(RewardsStoreTest, LivesBesideTheRecordAndReadsBackWhatItWrote) {
    ConversationEarnings& e = RewardsStore::Current();
    EXPECT_EQ(e, ConversationEarnings()) << "none stored: a fresh state";
    e.conversation = "conversations/mum";
    e.pass = 4;
    e.wrongMoves = 2;
    e.skipped = {1, 3};
    e.paid = {{0, 0}, {2, 1}};
    e.hints = {{0, 1, 2}, {2, 0, 0}};
    e.awarded = true;
    e.stars = 2;
    e.replay = true;
    RewardsStore::Save();
    EXPECT_EQ(OnDisk(),
              "{\"conversation\":\"conversations/mum\",\"pass\":4,\"wrongMoves\":2,\"skipped\":[1,"
              "3],\"paid\":[[0,0],[2,1]],\"hints\":[[0,1,2],[2,0,0]],\"awarded\":true,\"stars\":2,"
              "\"replay\":true}");
    const ConversationEarnings written = e;
    Open();
    EXPECT_EQ(RewardsStore::Current(), written);
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    // The saved record keeps its members: nothing of this goes into it.
    EXPECT_EQ(prefs->GetString("PlayerData").find("wrongMoves"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(LegacyPath()));
}

TEST_F(RewardsStoreTest, AStepWritesTheRecordAndTheEarningsTogetherOrNotAtAll) {
    PlayerStatistics::SetMoney(5);
    RewardsStore::Save();
    int writes = 0;
    bool crash = false;
    Engine::SetAtomicWriteHook([&](Engine::AtomicWriteStage stage, const std::string&) {
        writes += stage == Engine::AtomicWriteStage::Renamed ? 1 : 0;
        return crash && stage == Engine::AtomicWriteStage::TempSynced
                   ? Engine::AtomicWriteFault::Crash
                   : Engine::AtomicWriteFault::None;
    });
    // A puzzle paid and its coin, as one step.
    auto pay = [](int puzzle) {
        PlayerStatistics::WriteBatch step;
        RewardsStore::Current().paid.emplace_back(0, puzzle);
        RewardsStore::Save();
        PlayerStatistics::AddMoney(1, {});
    };
    pay(0);
    EXPECT_EQ(writes, 1);
    crash = true;  // killed inside the step's write
    pay(1);
    Engine::SetAtomicWriteHook(nullptr);
    Open();
    EXPECT_EQ(PlayerStatistics::Money(), 6);
    EXPECT_EQ(RewardsStore::Current().paid, (std::vector<std::pair<int, int>>{{0, 0}}))
        << "the coin and its puzzle are both on disk, or neither";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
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
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, PrefsPath() + " \"Rewards\""),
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

TEST_F(RewardsStoreTest, AnOversizedTextReadsAsAFreshState) {
    Write(std::string(RewardsStore::kMaxBytes + 1, ' '));
    Open();
    EXPECT_EQ(RewardsStore::Current(), ConversationEarnings());
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, PrefsPath()), 1) << log.Text();
}

TEST_F(RewardsStoreTest, APreviewWritesNothingUntilItIsReleased) {
    prefs->HoldWrites();
    RewardsStore::Current().wrongMoves = 5;
    RewardsStore::Save();
    EXPECT_EQ(OnDisk(), "");
    prefs->ReleaseWrites();
    EXPECT_NE(OnDisk().find("\"wrongMoves\":5"), std::string::npos);
}

TEST_F(RewardsStoreTest, AnEarlierVersionsFileIsTakenOverThenRemoved) {
    std::ofstream(LegacyPath(), std::ios::binary)
        << R"({"conversation":"c","pass":2,"wrongMoves":1,"skipped":[],"paid":[[0,0]],)"
           R"("awarded":false,"stars":0,"replay":false})";
    Open();
    EXPECT_EQ(RewardsStore::Current().wrongMoves, 1);
    EXPECT_EQ(RewardsStore::Current().pass, 2);
    EXPECT_TRUE(log.Entries().empty()) << "no 'hints' in it is no problem: " << log.Text();
    ++RewardsStore::Current().wrongMoves;
    RewardsStore::Save();
    // Kept until a start finds the store holding the earnings.
    Open();
    EXPECT_EQ(RewardsStore::Current().wrongMoves, 2);
    EXPECT_FALSE(std::filesystem::exists(LegacyPath()));
}

}  // namespace
