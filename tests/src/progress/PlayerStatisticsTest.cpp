/*
 * Checks the saved player record against the text on disk, through first runs, changes, restarts
 * and damaged data. StartRun stands for a program start: it resets the static record, opens a new
 * store on the same file and hands over that store with a conversation lookup. The record loads on
 * first use and not in StartRun, so a test touches it before it looks at the file. StoredOnDisk
 * then opens a store of its own, which shows that a change has really been written, and Record
 * builds the exact text to expect.
 */
#include "src/progress/PlayerStatistics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "src/content/ContentSet.h"
#include "src/progress/SaveUtil.h"

namespace {

using Engine::LogLevel;
using TAVU::PlayerStats::PlayerStatistics;
using TAVU::PlayerStats::SaveUtil;

// Written out as a literal, so that the format is also checked without the Record helper.
// Comparisons are on the exact text, so member order and spacing count; instanceID 0 stands for no
// conversation.
const char* const kFirstRun =
    R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0,"curLevels":{"instanceID":0},)"
    R"("curCategoryInSequence":0,"levelToShow":0,"isInstall":false})";

// A data folder of its own per test, a prefs store in it, and two
// conversations (two and three messages) to resolve saved references.
class Progress : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name give each test its own folder, so tests run side by side do
        // not read each other's record.
        _dir = std::filesystem::temp_directory_path() /
               (std::string("wordchat_progress_") + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // Two messages make levels 0 and 1 valid for this conversation; the three of the next one
        // make 0 to 2 valid. The tests on mending levels rely on these sizes.
        _mum = &AddConversation("conversations/mum", 2);
        _sam = &AddConversation("conversations/sam", 3);
        PlayerStatistics::Reset();
    }

    void TearDown() override {
        // The record is static and holds the store and a lookup that captures this fixture, so it
        // lets go of both before they are destroyed.
        PlayerStatistics::Reset();
        PlayerStatistics::SetUp(nullptr, nullptr);
        // A hook set by a test may capture that test's local variables, which are gone by now.
        Engine::SetAtomicWriteHook(nullptr);
        // Closes the store before its folder is removed.
        _prefs.reset();
        std::filesystem::remove_all(_dir);
    }

    // The fixture keeps a pointer to the first conversation while the second is added, so
    // AddLevels must leave existing entries where they are.
    LevelsData& AddConversation(const std::string& id, int messages) {
        LevelsData& levels = _content.AddLevels(id);
        for (int i = 0; i < messages; ++i) levels.AddMessage(LevelsData::Message());
        return levels;
    }

    std::string PrefsFile() const { return (_dir / "prefs.json").string(); }

    // A run of the program: a fresh store on the same file, a record not yet loaded.
    void StartRun() {
        // The record is reset while the old store still exists. Between replacing the store and
        // the SetUp call nothing may touch the record, as its store pointer is out of date there.
        PlayerStatistics::Reset();
        _prefs = std::make_unique<Engine::Prefs>(PrefsFile());
        PlayerStatistics::SetUp(_prefs.get(),
                                [this](int id) { return _content.FindLevelsByInstanceID(id); });
    }

    // Starts a run on a store that already holds "PlayerData" = text.
    void StartRunWithStored(const std::string& text) {
        {
            // Lives only inside this block, so the seeding store is closed before StartRun opens
            // the same file.
            Engine::Prefs seed(PrefsFile());
            seed.SetString("PlayerData", text);
        }
        StartRun();
    }

    // What another process would read from disk.
    std::string StoredOnDisk(const std::string& key = "PlayerData") const {
        // A new store reads the file itself instead of the running store's memory. The default
        // text tells a missing key from one that holds empty text.
        return Engine::Prefs(PrefsFile()).GetString(key, "<absent>");
    }

    // Takes the values in the order in which the members are stored; mind that lastEarned follows
    // money and that keys comes after both.
    std::string Record(int level, int stars, int money, int lastEarned, int keys, int instanceID,
                       int category, int toShow, bool install) const {
        return "{\"level\":" + std::to_string(level) + ",\"totalStars\":" + std::to_string(stars) +
               ",\"money\":" + std::to_string(money) +
               ",\"lastEarned\":" + std::to_string(lastEarned) +
               ",\"keys\":" + std::to_string(keys) +
               ",\"curLevels\":{\"instanceID\":" + std::to_string(instanceID) +
               "},\"curCategoryInSequence\":" + std::to_string(category) +
               ",\"levelToShow\":" + std::to_string(toShow) +
               ",\"isInstall\":" + (install ? "true" : "false") + "}";
    }

    std::filesystem::path _dir;
    ContentSet _content;
    // Both point into the content set above, which owns the conversations.
    const LevelsData* _mum = nullptr;
    const LevelsData* _sam = nullptr;
    // Replaced by each StartRun; empty until a test calls it.
    std::unique_ptr<Engine::Prefs> _prefs;
};

TEST_F(Progress, FirstRunStoresTheFirstRunRecordAndSaysSoOnce) {
    // Opened before the run starts, because the message to count is logged during loading.
    Engine::LogCapture log;
    StartRun();
    // This first read is what loads the record; the file is checked only afterwards.
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(StoredOnDisk(), kFirstRun) << "loading writes the new record back at once";
    EXPECT_EQ(PlayerStatistics::CurLevels(), nullptr);
    EXPECT_EQ(log.Count("NEW GAME STARTED"), 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "NEW GAME STARTED"));

    // Raises the level to 1, which the second run must find in the file.
    PlayerStatistics::UpLevel();  // further use does not load again
    StartRun();
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    EXPECT_EQ(log.Count("NEW GAME STARTED"), 1) << "the second run found a record";
}

TEST_F(Progress, EmptyStoredTextIsANewGame) {
    Engine::LogCapture log;
    StartRunWithStored("");
    EXPECT_EQ(PlayerStatistics::Keys(), 0);
    EXPECT_EQ(log.Count("NEW GAME STARTED"), 1);
    EXPECT_EQ(StoredOnDisk(), kFirstRun);
}

TEST_F(Progress, StoredTextIsExactAndReadsBack) {
    StartRun();
    PlayerStatistics::SetCurLevels(_sam);
    // Level 2 is the last of this conversation's three messages, so the reload has no reason to
    // mend it.
    PlayerStatistics::SetLevel(2);
    PlayerStatistics::AddStars(7);
    // Money becomes 30 and then 25 after the removal, while lastEarned stays at 30.
    PlayerStatistics::AddMoney(30, {});
    PlayerStatistics::RemoveMoney(5);
    PlayerStatistics::AddKey();
    PlayerStatistics::SetCurCategorieInSequence(4);
    PlayerStatistics::UpLvlToShow();
    // Shows up in the stored text as isInstall being true.
    PlayerStatistics::ChangeSendDeviceIdToAttributionState();
    const std::string expected = Record(2, 7, 25, 30, 1, _sam->InstanceID(), 4, 1, true);
    EXPECT_EQ(StoredOnDisk(), expected);

    Engine::LogCapture log;
    StartRun();
    // Only the number is stored; the lookup turns it back into the same object, so the pointers
    // are equal.
    EXPECT_EQ(PlayerStatistics::CurLevels(), _sam);
    EXPECT_EQ(PlayerStatistics::Level(), 2);
    EXPECT_EQ(PlayerStatistics::TotalStars(), 7);
    EXPECT_EQ(PlayerStatistics::Money(), 25);
    EXPECT_EQ(PlayerStatistics::LastEarned(), 30);
    EXPECT_EQ(PlayerStatistics::Keys(), 1);
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 4);
    EXPECT_EQ(PlayerStatistics::LevelToShow(), 1);
    EXPECT_TRUE(PlayerStatistics::IsInstall());
    // Loading writes the record back, and for an intact record that must give the same text.
    EXPECT_EQ(StoredOnDisk(), expected);
    // An intact record loads without a word: no new game message and no warning.
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

// One stored text and what must come of it. A null text means that the loop builds it, since the
// conversation's number is known only at run time.
struct StoredCase {
    const char* name;
    const char* stored;
    int level;
    bool hasSam;
    const char* warning;  // part of a warning that must be logged, or ""
};

TEST_F(Progress, StoredRecordsLoadMemberByMember) {
    // Computes the number from the id alone; it must match the one the loaded conversation
    // carries.
    const std::string sam = std::to_string(InstanceIdFor("conversations/sam"));
    const StoredCase cases[] = {
        {"only level", R"({"level":2})", 2, false, ""},
        {"unknown members ignored", R"({"coins":9,"level":1,"extra":{"a":[1]}})", 1, false, ""},
        {"known conversation", nullptr, 1, true, ""},
        {"unknown conversation", R"({"level":1,"curLevels":{"instanceID":77}})", 1, false,
         "no loaded conversation has instanceID 77"},
        {"zero is none", R"({"curLevels":{"instanceID":0}})", 0, false, ""},
        {"wrong type keeps first-run value", R"({"level":"two","keys":1.5})", 0, false,
         "member 'level' is not a 32-bit integer"},
        {"past 32 bits", R"({"level":4294967296})", 0, false,
         "member 'level' is not a 32-bit integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills in the case with the null text, using the number worked out above.
        std::string stored =
            c.stored ? c.stored : R"({"level":1,"curLevels":{"instanceID":)" + sam + "}}";
        Engine::LogCapture log;
        StartRunWithStored(stored);
        EXPECT_EQ(PlayerStatistics::Level(), c.level);
        EXPECT_EQ(PlayerStatistics::CurLevels(), c.hasSam ? _sam : nullptr);
        EXPECT_EQ(log.Count("NEW GAME STARTED"), 0);
        // A case without a warning text is not checked for silence. For 4294967296, which is 2 to
        // the 32nd, the warning is what proves rejection: cut to 32 bits the value would also be
        // 0.
        if (*c.warning) {
            EXPECT_EQ(log.CountContaining(LogLevel::Warning, c.warning), 1) << log.Text();
        }
        // Every other member is at its first-run value, and the full record was written back.
        EXPECT_EQ(StoredOnDisk(),
                  Record(c.level, 0, 0, 0, 0, c.hasSam ? _sam->InstanceID() : 0, 0, 0, false));
    }
}

TEST_F(Progress, KeysStopAtThreeAndAtZero) {
    StartRun();
    std::vector<int> raised;
    PlayerStatistics::KeyUpdated().Subscribe([&](int keys) { raised.push_back(keys); });
    Engine::LogCapture log;
    // The counter goes 1, 2, 3, and the fourth call changes nothing, raises no event and logs
    // nothing.
    for (int i = 0; i < 4; ++i) PlayerStatistics::AddKey();
    EXPECT_EQ(PlayerStatistics::Keys(), 3);
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "key++ = "), 3);
    // The log shows the count after the addition; with the count before it, the three messages
    // would end in 0, 1 and 2.
    EXPECT_EQ(log.Count("key++ = 3"), 1);

    raised.clear();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlayerStatistics::RemoveKey());
    EXPECT_EQ(raised, (std::vector<int>{2, 1, 0}));
    raised.clear();
    // At zero the call reports failure and stays silent, so a listener hears only of real changes.
    EXPECT_FALSE(PlayerStatistics::RemoveKey());
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(PlayerStatistics::Keys(), 0);
    EXPECT_EQ(StoredOnDisk(), Record(0, 0, 0, 0, 0, 0, 0, 0, false));
}

TEST_F(Progress, MoneyNeverStaysBelowZero) {
    StartRun();
    std::vector<std::pair<int, Engine::Vec3>> raised;
    // Amount and position are kept together in call order, so each event can be compared whole.
    PlayerStatistics::MoneyUpdated().Subscribe(
        [&](int amount, Engine::Vec3 pos) { raised.emplace_back(amount, pos); });
    const Engine::Vec3 p{1, 2, 3};
    PlayerStatistics::AddMoney(10, p);
    EXPECT_EQ(PlayerStatistics::Money(), 10);
    EXPECT_EQ(PlayerStatistics::LastEarned(), 10);
    PlayerStatistics::RemoveMoney(5);
    EXPECT_EQ(PlayerStatistics::Money(), 5);
    // 5 - 8 would be -3, so the balance is set to 0.
    PlayerStatistics::RemoveMoney(8);
    EXPECT_EQ(PlayerStatistics::Money(), 0);
    EXPECT_EQ(PlayerStatistics::LastEarned(), 10) << "only AddMoney sets it";
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[0], std::make_pair(10, p));
    // RemoveMoney takes no position, so its events carry the zero vector and a negative amount.
    EXPECT_EQ(raised[1], std::make_pair(-5, Engine::Vec3{0, 0, 0}));
    EXPECT_EQ(raised[2], std::make_pair(-8, Engine::Vec3{0, 0, 0}))
        << "the asked amount, not the clamped one";
    EXPECT_EQ(StoredOnDisk(), Record(0, 0, 0, 10, 0, 0, 0, 0, false));
}

TEST_F(Progress, StarsAndConversationCounters) {
    StartRun();
    PlayerStatistics::AddStars(3);
    PlayerStatistics::AddStars(2);
    EXPECT_EQ(PlayerStatistics::TotalStars(), 5);
    PlayerStatistics::ResetStars();
    EXPECT_EQ(PlayerStatistics::TotalStars(), 0);

    PlayerStatistics::SetLevel(4);
    // Does two things: it moves the category from 0 to 1 and puts the level back from 4 to 0.
    PlayerStatistics::UpCategorie();
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 1);
    PlayerStatistics::UpLvlToShow();
    EXPECT_EQ(PlayerStatistics::LevelToShow(), 1);
    EXPECT_EQ(StoredOnDisk(), Record(0, 0, 0, 0, 0, 0, 1, 1, false));
}

TEST_F(Progress, EveryPropertyWriteIsOneWriteOfTheStore) {
    StartRun();
    // Loads the record before the hook is in place, so the write made by loading is not counted,
    // and fills the keys to three for the case below that must not write.
    PlayerStatistics::AddKey();
    PlayerStatistics::AddKey();
    PlayerStatistics::AddKey();
    int writes = 0;
    // The hook is called at several stages of a write. Counting only the rename gives one for each
    // finished write, and returning None lets the write go on.
    Engine::SetAtomicWriteHook([&](Engine::AtomicWriteStage stage, const std::string&) {
        writes += stage == Engine::AtomicWriteStage::Renamed ? 1 : 0;
        return Engine::AtomicWriteFault::None;
    });
    // The operations are plain function pointers and cannot capture, so the conversation is handed
    // in as an argument.
    struct Case {
        const char* name;
        void (*operation)(const LevelsData*);
        int writes;
    } cases[] = {
        {"SetCurLevels", [](const LevelsData* l) { PlayerStatistics::SetCurLevels(l); }, 1},
        {"UpLevel", [](const LevelsData*) { PlayerStatistics::UpLevel(); }, 1},
        {"UpCategorie", [](const LevelsData*) { PlayerStatistics::UpCategorie(); }, 2},
        {"AddMoney", [](const LevelsData*) { PlayerStatistics::AddMoney(3, {}); }, 2},
        // Its second set (the clamp at 0) leaves the bytes as they are: no write.
        {"RemoveMoney", [](const LevelsData*) { PlayerStatistics::RemoveMoney(1); }, 1},
        {"AddKey at three", [](const LevelsData*) { PlayerStatistics::AddKey(); }, 0},
        {"AddStars", [](const LevelsData*) { PlayerStatistics::AddStars(1); }, 1},
    };
    // The cases share one record and depend on their order. UpCategorie writes twice only because
    // UpLevel has just made the level 1, so putting it back to 0 changes the text; RemoveMoney
    // takes 1 from the 3 added before it.
    for (const auto& c : cases) {
        writes = 0;
        c.operation(_mum);
        EXPECT_EQ(writes, c.writes) << c.name;
    }
}

TEST_F(Progress, StoredTextThatIsNotJsonIsKeptAndANewGameStarts) {
    // A cut-off object, plain words, an array and a number. The last two are well-formed JSON but
    // not objects, and they are treated the same way.
    const char* cases[] = {R"({"level":2,)", "not json at all", "[1,2]", "42"};
    for (const char* garbage : cases) {
        SCOPED_TRACE(garbage);
        Engine::LogCapture log;
        StartRunWithStored(garbage);
        EXPECT_EQ(PlayerStatistics::Level(), 0);
        // The unreadable text is moved aside unchanged before the first-run record takes its
        // place. In later passes the plain key holds the newest copy.
        EXPECT_EQ(StoredOnDisk("PlayerData.corrupt"), garbage);
        EXPECT_EQ(StoredOnDisk(), kFirstRun);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "PlayerData is not valid JSON"), 1)
            << log.Text();
        EXPECT_EQ(log.Count("NEW GAME STARTED"), 1);
    }
}

TEST_F(Progress, StoredLevelPastTheConversationStartsItAgain) {
    const std::string mum = std::to_string(_mum->InstanceID());
    struct Case {
        int stored;
        // With two messages only 0 and 1 are valid. 2 is the first value past the end, 9 is far
        // past it and -1 lies below; all three load as 0.
        int loaded;
    } cases[] = {{1, 1}, {2, 0}, {9, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Engine::LogCapture log;
        StartRunWithStored("{\"level\":" + std::to_string(c.stored) +
                           ",\"curLevels\":{\"instanceID\":" + mum + "}}");
        EXPECT_EQ(PlayerStatistics::Level(), c.loaded);
        EXPECT_EQ(PlayerStatistics::CurLevels(), _mum);
        // A level that was already valid must not be warned about, hence the expected count of 0
        // in that case.
        bool mended = c.stored != c.loaded;
        EXPECT_EQ(log.CountContaining(LogLevel::Warning,
                                      "is not a message of 'conversations/mum' (2 messages)"),
                  mended ? 1 : 0)
            << log.Text();
        EXPECT_EQ(StoredOnDisk(), Record(c.loaded, 0, 0, 0, 0, _mum->InstanceID(), 0, 0, false));
    }
}

TEST_F(Progress, MendLevelAfterTheTablePickedTheConversation) {
    // The stored conversation is gone, the table's pick is shorter than the stored level.
    StartRunWithStored(R"({"level":2,"curLevels":{"instanceID":77}})");
    // No loaded conversation has the number 77, so the level cannot be judged yet.
    EXPECT_EQ(PlayerStatistics::CurLevels(), nullptr);
    EXPECT_EQ(PlayerStatistics::Level(), 2) << "kept until a conversation is known";
    // Without a conversation there is no message count to compare with, so nothing is changed.
    EXPECT_FALSE(PlayerStatistics::MendLevel());
    PlayerStatistics::SetCurLevels(_sam);
    EXPECT_FALSE(PlayerStatistics::MendLevel()) << "message 2 of three is fine";
    // Choosing a shorter conversation does not correct the level by itself; level 2 stays out of
    // range for two messages until MendLevel is called.
    PlayerStatistics::SetCurLevels(_mum);
    // Opened only now, so the warning counted below comes from this MendLevel call.
    Engine::LogCapture log;
    EXPECT_TRUE(PlayerStatistics::MendLevel());
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(
        log.CountContaining(LogLevel::Warning, "starting the conversation again at message 0"), 1);
    EXPECT_EQ(StoredOnDisk(), Record(0, 0, 0, 0, 0, _mum->InstanceID(), 0, 0, false));
}

TEST_F(Progress, FinishingAConversationLeavesTheNextOneAtMessageZero) {
    StartRun();
    PlayerStatistics::SetCurLevels(_mum);
    // Leaves the level at 1, so there is something for UpCategorie to put back to 0.
    PlayerStatistics::UpLevel();
    // What the game manager does when the last reply of a conversation is sent.
    PlayerStatistics::UpCategorie();
    // Must come after UpCategorie: the next conversation then starts with the level already at 0.
    PlayerStatistics::SetCurLevels(_sam);
    PlayerStatistics::UpLvlToShow();
    EXPECT_EQ(StoredOnDisk(), Record(0, 0, 0, 0, 0, _sam->InstanceID(), 1, 1, false));
}

TEST(SaveUtil, ObjectValuesWithoutAStoreAreNone) {
    // This test does not use the fixture, so it makes sure itself that no store is set. Saving
    // must then do nothing harmful, and reading must give no value.
    SaveUtil::SetStore(nullptr);
    PlayerStatistics::Data data;
    SaveUtil::SetObjectValue("PlayerData", &data);
    EXPECT_FALSE(SaveUtil::GetObjectValue<PlayerStatistics::Data>("PlayerData").has_value());
}

TEST_F(Progress, SaveUtilStoresNoneAsEmptyText) {
    StartRun();
    // A null object is stored as empty text under the key; the key itself is not removed.
    SaveUtil::SetObjectValue<PlayerStatistics::Data>("Other", nullptr);
    EXPECT_EQ(StoredOnDisk("Other"), "");
    EXPECT_FALSE(SaveUtil::GetObjectValue<PlayerStatistics::Data>("Other").has_value());
    std::string error;
    // An opened brace alone cannot be parsed. The caller gets no value, as for empty text, and the
    // error text tells the two apart.
    SaveUtil::SetString("Other", "{");
    EXPECT_FALSE(SaveUtil::GetObjectValue<PlayerStatistics::Data>("Other", &error).has_value());
    EXPECT_FALSE(error.empty());
}

}  // namespace

// A record that loads but not as it was written (an edited file, a counter
// past its range): each member is mended with a warning, play goes on, and
// the text as stored is kept under "PlayerData.corrupt".
TEST_F(Progress, RepairedRecordsAreKeptAsTheyWere) {
    // The expected record is a std::string because the Record helper builds it at run time.
    struct Case {
        const char* stored;
        const char* warning;
        std::string loaded;  // the record written back
    };
    // Out-of-range values go to the nearest bound where there is one: keys 9 becomes 3, keys -1
    // becomes 0 and money -3 becomes 0. The star total has no lower bound here, so -4 is kept.
    // Members that are fine, such as levelToShow 7, survive next to a mended one.
    const Case cases[] = {
        {R"({"curCategoryInSequence":-1,"levelToShow":7})",
         "member 'curCategoryInSequence' is -1, outside 0 to 2147483647; it reads as 0",
         Record(0, 0, 0, 0, 0, 0, 0, 7, false)},
        {R"({"curCategoryInSequence":-2147483648,"levelToShow":-5})", "member 'levelToShow' is -5",
         Record(0, 0, 0, 0, 0, 0, 0, 0, false)},
        {R"({"keys":9,"money":-3,"totalStars":-4})", "member 'keys' is 9, outside 0 to 3",
         Record(0, -4, 0, 0, 3, 0, 0, 0, false)},
        {R"({"keys":-1})", "it reads as 0", Record(0, 0, 0, 0, 0, 0, 0, 0, false)},
        {R"({"level":1,"money":"lots","curCategoryInSequence":2})",
         "member 'money' is not a 32-bit integer", Record(1, 0, 0, 0, 0, 0, 2, 0, false)},
        {R"({"isInstall":1,"levelToShow":3})", "member 'isInstall' is not true or false",
         Record(0, 0, 0, 0, 0, 0, 0, 3, false)},
        {R"({"curLevels":[1],"levelToShow":3})", "member 'curLevels' is not an object",
         Record(0, 0, 0, 0, 0, 0, 0, 3, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            // Removes the copy left by the case before, so the check below cannot pass on old
            // text. The block closes this store before the run opens the file.
            Engine::Prefs clean(PrefsFile());
            clean.DeleteKey("PlayerData.corrupt");
        }
        Engine::LogCapture log;
        StartRunWithStored(c.stored);
        // Called only to make the record load; the result is not needed.
        PlayerStatistics::Record();
        // A text may cause several warnings, as the one with both keys and money out of range;
        // only the named one is counted.
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, c.warning), 1) << log.Text();
        // A mended record is still the player's own, so it must not be announced as a new game.
        EXPECT_EQ(log.Count("NEW GAME STARTED"), 0);
        EXPECT_EQ(StoredOnDisk(), c.loaded);
        EXPECT_EQ(StoredOnDisk("PlayerData.corrupt"), c.stored);
    }
    // A record that loads as it is leaves no copy behind.
    {
        Engine::Prefs clean(PrefsFile());
        clean.DeleteKey("PlayerData.corrupt");
    }
    // Both values sit exactly on their upper bounds, and the other members are absent. Neither
    // counts as a repair, so no copy is made.
    StartRunWithStored(R"({"keys":3,"curCategoryInSequence":2147483647})");
    PlayerStatistics::Record();
    EXPECT_EQ(StoredOnDisk("PlayerData.corrupt"), "<absent>");
}

// Each bad record a start met stays for a look, newest first, up to a bound.
TEST_F(Progress, EachCorruptRecordIsKeptNumberedAndBounded) {
    const int kept = PlayerStatistics::kMaxCorruptCopies;
    auto stored = [](int i) { return "not json " + std::to_string(i); };
    // Two more bad starts than there are places, so the two oldest texts must drop out.
    for (int i = 1; i <= kept + 2; ++i) {
        StartRunWithStored(stored(i));
        PlayerStatistics::Record();
    }
    // Started again on a record that loads: no copy is moved or added.
    StartRun();
    // Loads the good record that the last bad start wrote back.
    PlayerStatistics::Record();
    EXPECT_EQ(StoredOnDisk("PlayerData.corrupt"), stored(kept + 2));
    // The plain key holds number kept + 2, and each further suffix is one older: suffix 2 holds
    // kept + 1, and the last suffix holds 3. Numbers 1 and 2 are gone.
    for (int n = 2; n <= kept; ++n)
        EXPECT_EQ(StoredOnDisk("PlayerData.corrupt-" + std::to_string(n)), stored(kept + 3 - n));
    EXPECT_EQ(StoredOnDisk("PlayerData.corrupt-" + std::to_string(kept + 1)), "<absent>");

    // Large copies: as many as fit the byte bound, however many that is.
    const std::string big(PlayerStatistics::kMaxCorruptBytes / 2 - 10, 'x');
    for (int i = 0; i < 3; ++i) {
        StartRunWithStored(big + std::to_string(i));
        PlayerStatistics::Record();
    }
    EXPECT_EQ(StoredOnDisk("PlayerData.corrupt"), big + "2");
    EXPECT_EQ(StoredOnDisk("PlayerData.corrupt-2"), big + "1");
    // The small copies from the first half are gone as well: once the byte bound is reached, what
    // is older is dropped whatever its size.
    for (int n = 3; n <= kept; ++n)
        EXPECT_EQ(StoredOnDisk("PlayerData.corrupt-" + std::to_string(n)), "<absent>");
}

// The finished counts pass the largest 32-bit value back to 0, never to a
// negative table index or level number.
TEST_F(Progress, FinishedCountsWrapToZero) {
    // One count starts one below the largest 32-bit value and the other right on it. Both are in
    // range, so loading leaves them as they are.
    StartRunWithStored(R"({"curCategoryInSequence":2147483646,"levelToShow":2147483647})");
    PlayerStatistics::UpCategorie();
    // The largest value itself is still a valid count; only the step after it goes to 0.
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 2147483647);
    PlayerStatistics::UpCategorie();
    PlayerStatistics::UpLvlToShow();
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 0);
    EXPECT_EQ(PlayerStatistics::LevelToShow(), 0);
    // The wrapped zeros are what the next run will read, so that run has nothing to mend.
    EXPECT_EQ(StoredOnDisk(), Record(0, 0, 0, 0, 0, 0, 0, 0, false));
}
