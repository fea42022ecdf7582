/*
 * Drives Prefs, a store of string keys and values kept as one JSON object on disk. Constructing a
 * Prefs loads the file, a change normally saves it at once, and a second Prefs on the same path
 * stands for the next run of the game. The fixture adds a fresh folder, a fixed clock for the
 * names of files moved aside and a log capture, since trouble is reported there. A hook into the
 * atomic write counts writes or breaks them at a chosen stage. Changes hold in memory even when
 * saving them fails.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/Json.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

const TimePoint kNow = std::chrono::system_clock::from_time_t(1798000000);
// The same instant as kNow, in UTC, as it appears in the name of a file moved aside. The two
// constants have to change together.
const std::string kStamp = "20261223T042640Z";

// The log capture is a member, so it is in place before SetUp and lasts until after TearDown, and
// a test sees the entries of its whole run.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/wordchat-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        _path = _dir + "/prefs.json";
        // The clock has to be fixed before a Prefs is built, because loading a broken file already
        // uses the time.
        Clock::Override(kNow);
    }
    void TearDown() override {
        // Some hooks refer to locals of the test body, which are gone by now, so none may stay set
        // for a later write.
        SetAtomicWriteHook(nullptr);
        Clock::Restore();
        fs::remove_all(_dir);
    }

    // Writes straight to the path, past the store and its hook, to play the part of an outside
    // edit or a damaged file.
    void Put(const std::string& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A missing file gives an empty string just as an empty one does, so tests that care check for
    // existence as well.
    std::string Contents(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every name in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_dir))
            names.push_back(entry.path().filename());
        // directory_iterator promises no order, so sorting makes the lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Goes through a Prefs of its own, so the file has the form the store itself writes. An
    // assertion failing here leaves this helper but does not stop the test that called it.
    void SaveOld() {
        Prefs old(_path);
        ASSERT_TRUE(old.SetString("PlayerData", "old"));
        ASSERT_TRUE(old.SetString("Sound", "on"));
    }

    std::string _dir;
    std::string _path;
    LogCapture _log;
};

}  // namespace

TEST_F(PrefsTest, MissingFileIsAnEmptyStoreAndStaysUnwritten) {
    Prefs prefs(_path);
    EXPECT_TRUE(prefs.Keys().empty());
    EXPECT_FALSE(prefs.HasKey("PlayerData"));
    EXPECT_EQ(prefs.GetString("PlayerData", "none"), "none");
    // Deleting a key that is not there succeeds, and since it changes nothing it creates no file
    // either.
    EXPECT_TRUE(prefs.DeleteKey("PlayerData"));
    EXPECT_EQ(prefs.Path(), _path);
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(_log.Entries().empty()) << _log.Text();
}

TEST_F(PrefsTest, ValuesSurviveIntoTheNextRun) {
    // The last pair passes lengths, as its strings would otherwise end at the NUL. JSON writes a
    // NUL inside a string as an escape, so the saved file holds no raw one, which the parser would
    // refuse.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"PlayerData", "{\"level\":3,\"coins\":120}"},
        {"quote\"back\\slash", "tab\there\nnew line"},
        {"", "empty key"},
        {"\xF0\x9F\x90\xB6 key",
         "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0 \xCE\xBF\xCE\xB4\xCF\x8C\xCF\x82"},
        {"dotted.key/with[brackets]", ""},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
    };
    {
        // The block destroys the first store before the second is built, so the file is all that
        // carries over.
        Prefs prefs(_path);
        for (const auto& [key, value] : entries) ASSERT_TRUE(prefs.SetString(key, value));
        ASSERT_TRUE(prefs.SetString("Sound", "on"));
        ASSERT_TRUE(prefs.SetString("Sound", "off"));
        ASSERT_TRUE(prefs.SetString("Gone", "soon"));
        ASSERT_TRUE(prefs.DeleteKey("Gone"));
    }
    Prefs again(_path);
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(again.HasKey(key));
        EXPECT_EQ(again.GetString(key), value);
    }
    EXPECT_EQ(again.GetString("Sound"), "off");
    EXPECT_FALSE(again.HasKey("Gone"));
    // One more than the entries for Sound, which was set twice; Gone was deleted again.
    EXPECT_EQ(again.Keys().size(), entries.size() + 1);

    // On disk: one object from key to string, and no temporary left over.
    nlohmann::json doc = nlohmann::json::parse(Contents(_path));
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["Sound"], "off");
    EXPECT_EQ(Names(), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(_log.Entries().empty()) << _log.Text();
}

TEST_F(PrefsTest, HeldWritesStayInMemoryUntilReleased) {
    SaveOld();
    const std::string before = Contents(_path);
    Prefs prefs(_path);
    prefs.HoldWrites();
    // Held changes succeed and can be read back at once, though the file below still has its
    // earlier bytes.
    ASSERT_TRUE(prefs.SetString("PlayerData", "preview"));
    ASSERT_TRUE(prefs.DeleteKey("Sound"));
    EXPECT_EQ(prefs.GetString("PlayerData"), "preview");
    EXPECT_EQ(Contents(_path), before);
    ASSERT_TRUE(prefs.ReleaseWrites());
    // Each temporary Prefs loads the file anew, so these lines check the disk and not the memory
    // of prefs.
    EXPECT_EQ(Prefs(_path).GetString("PlayerData"), "preview");
    EXPECT_FALSE(Prefs(_path).HasKey("Sound"));

    // Released with nothing changed: the file is not rewritten.
    Prefs quiet(_path);
    quiet.HoldWrites();
    const auto stamp = std::filesystem::last_write_time(_path);
    ASSERT_TRUE(quiet.ReleaseWrites());
    EXPECT_EQ(std::filesystem::last_write_time(_path), stamp);
}

TEST_F(PrefsTest, ABatchWritesOnceAtItsOutermostEndAndNeverWhileHeld) {
    int writes = 0;
    SetAtomicWriteHook([&](AtomicWriteStage stage, const std::string&) {
        // Renamed is reached once the new file has taken its place, so this counts replacements
        // and not attempts.
        writes += stage == AtomicWriteStage::Renamed ? 1 : 0;
        return AtomicWriteFault::None;
    });
    Prefs prefs(_path);
    prefs.BeginBatch();
    prefs.BeginBatch();
    prefs.SetString("PlayerData", "record");
    prefs.SetString("Rewards", "earnings");
    // The inner end reports success although nothing has been saved yet; just the end matching the
    // first BeginBatch writes.
    ASSERT_TRUE(prefs.EndBatch());
    EXPECT_EQ(writes, 0) << "an inner batch writes nothing";
    ASSERT_TRUE(prefs.EndBatch());
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Prefs(_path).GetString("Rewards"), "earnings");

    prefs.BeginBatch();
    ASSERT_TRUE(prefs.EndBatch());
    EXPECT_EQ(writes, 1) << "a batch that changed nothing writes nothing";

    // A preview's hold outlasts a batch, and a batch outlasts a release.
    prefs.HoldWrites();
    prefs.BeginBatch();
    prefs.SetString("PlayerData", "preview");
    // A write needs both no hold and no open batch. Here the batch ends under a hold, then the
    // hold ends inside a batch, and neither writes; the last EndBatch finds both gone and makes
    // the second write.
    prefs.EndBatch();
    EXPECT_EQ(writes, 1);
    prefs.BeginBatch();
    prefs.ReleaseWrites();
    EXPECT_EQ(writes, 1);
    prefs.EndBatch();
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(Prefs(_path).GetString("PlayerData"), "preview");
}

TEST_F(PrefsTest, InvalidUtf8IsStoredAsReplacement) {
    Prefs prefs(_path);
    // The JSON library throws when asked to write ill-formed UTF-8, so the value is repaired as it
    // is set. Memory and file then agree: the bad byte reads as U+FFFD before and after reloading.
    ASSERT_TRUE(prefs.SetString("k",
                                "a\xFF"
                                "b"));
    EXPECT_EQ(prefs.GetString("k"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Prefs(_path).GetString("k"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(PrefsTest, CreatesMissingFolders) {
    const std::string deep = _dir + "/a/b/prefs.json";
    ASSERT_TRUE(Prefs(deep).SetString("k", "v"));
    EXPECT_EQ(Prefs(deep).GetString("k"), "v");
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndReported) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // Well-formed JSON is refused too unless it is an object of strings, and one wrong value
    // condemns the whole file: in "number value" the good key "a" is not loaded either. The reason
    // is a piece of the log message that must show why.
    const std::vector<Case> cases = {
        {"garbage", [this](const std::string& p) { Put(p, "not json {"); }, "line 1, column"},
        {"empty file", [this](const std::string& p) { Put(p, ""); }, "unexpected end of input"},
        {"cut off", [this](const std::string& p) { Put(p, "{\"a\": \"b"); }, "line 1, column"},
        {"array", [this](const std::string& p) { Put(p, "[\"a\"]"); }, "not a JSON object"},
        {"number value", [this](const std::string& p) { Put(p, "{\"a\": \"x\", \"b\": 1}"); },
         "\"b\" is number, not a string"},
        {"nested object", [this](const std::string& p) { Put(p, "{\"a\": {}}"); },
         "\"a\" is object"},
        {"bad UTF-8", [this](const std::string& p) { Put(p, "{\"a\": \"\xC3\"}"); },
         "ill-formed UTF-8"},
        // Opening it would block start-up until something writes to it.
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file"},
        // The parser stops at a NUL: the tail would be dropped at the next write.
        {"NUL then more",
         [this](const std::string& p) { Put(p, std::string("{}\0{\"a\":\"b\"}", 12)); },
         "a NUL byte"},
        {"over a megabyte",
         [this](const std::string& p) { Put(p, "{\"a\": \"" + std::string(1100000, 'x') + "\"}"); },
         "more than the 1048576"},
        {"deep nesting", [this](const std::string& p) { Put(p, std::string(500000, '[')); },
         "nested deeper than 64"},
        // Quoted back as an excerpt, not a megabyte of log line.
        {"unterminated string",
         [this](const std::string& p) { Put(p, "{\"a\": \"" + std::string(900000, 'y')); },
         "yyyyyyyy..."},
        {"long key",
         [this](const std::string& p) { Put(p, "{\"" + std::string(5000, 'k') + "\": 1}"); },
         "kkkkkkkk...\" is number"},
        {"folder",
         [this](const std::string& p) {
             fs::create_directory(p);
             Put(p + "/inside", "keep me");
         },
         "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock stands still, so a file left from the case before would already have the aside
        // name and this one would get a suffix.
        fs::remove_all(_dir);
        fs::create_directory(_dir);
        _log.Clear();
        c.make(_path);
        const std::string aside = _path + ".corrupt-" + kStamp;

        // Construction alone does the work: by the next line the file has been read, moved aside
        // and reported, with no change made to the store.
        Prefs prefs(_path);
        EXPECT_TRUE(prefs.Keys().empty());
        EXPECT_FALSE(fs::exists(_path));
        EXPECT_TRUE(fs::exists(aside));
        ASSERT_EQ(_log.Entries().size(), 1u) << _log.Text();
        const LogEntry& entry = _log.Entries()[0];
        EXPECT_EQ(entry.level, LogLevel::Error);
        EXPECT_NE(entry.message.find(_path + " ("), std::string::npos) << entry.message;
        EXPECT_NE(entry.message.find(aside), std::string::npos) << entry.message;
        EXPECT_NE(entry.message.find(c.reason), std::string::npos) << entry.message.substr(0, 500);
        // Inputs here reach a megabyte, so the bound shows that just an excerpt of them gets into
        // the log line.
        EXPECT_LT(entry.message.size(), 600u);

        // Play goes on with a fresh file; the old one is left in peace.
        EXPECT_TRUE(prefs.SetString("k", "v"));
        EXPECT_EQ(Prefs(_path).GetString("k"), "v");
        EXPECT_TRUE(fs::exists(aside));
    }
    // This relies on the folder case being last: the loop empties _dir at the start of each case,
    // so one added after it would delete what is checked here. The folder was moved whole, with
    // its contents.
    EXPECT_EQ(Contents(_path + ".corrupt-" + kStamp + "/inside"), "keep me");
}

TEST_F(PrefsTest, SecondCorruptFileInTheSameSecondGetsASuffix) {
    Put(_path, "first");
    Prefs one(_path);
    Put(_path, "second");
    // The first store has already moved its file, so this one finds the same stamp taken and has
    // to pick another name instead of replacing "first".
    Prefs two(_path);
    const std::string aside = _path + ".corrupt-" + kStamp;
    EXPECT_EQ(Contents(aside), "first");
    EXPECT_EQ(Contents(aside + "-2"), "second");
    EXPECT_TRUE(_log.Has(LogLevel::Error, aside + "-2"));
}

// A 235-character name is fine for the file and its temporary, but one with
// ".corrupt-<stamp>" added is past the 255 a folder entry may have, so the
// move aside fails while writing would still work.
TEST_F(PrefsTest, CorruptFileThatCannotBeMovedIsNeverWritten) {
    // The name aside would take 235 + 9 + 16 = 260 characters. The temporary adds just ".tmp-" and
    // a process id, which stays within 255, so it is not the name's length that stops the save
    // below.
    const std::string path = _dir + "/" + std::string(235, 'p');
    Put(path, "precious but broken");
    Prefs prefs(path);
    ASSERT_EQ(_log.Entries().size(), 1u) << _log.Text();
    EXPECT_TRUE(_log.Has(LogLevel::Error, "could not move it to " + path + ".corrupt-"));
    EXPECT_TRUE(_log.Has(LogLevel::Error, "nothing will be saved this run"));
    // Saving would replace the only copy of the unreadable content, so it is refused for the whole
    // run while the value still lives in memory.
    EXPECT_FALSE(prefs.SetString("k", "v"));
    EXPECT_EQ(prefs.GetString("k"), "v");
    EXPECT_EQ(Contents(path), "precious but broken");
}

TEST_F(PrefsTest, UnwritablePlaceKeepsValuesInMemoryAndSaysWhy) {
    Put(_dir + "/file", "x");
    // Two paths use a regular file as a folder. The others use /proc, where creating files fails
    // even for root, whom plain folder permissions would not stop.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {_dir + "/file/prefs.json", "a file of that name is in the way"},
        {_dir + "/file/deeper/prefs.json", "Not a directory"},
        {"/proc/wordchat-test/prefs.json", "/proc/wordchat-test"},
        {"/proc/prefs.json", "/proc/prefs.json"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        _log.Clear();
        Prefs prefs(path);
        // A path that cannot exist loads as an empty store without complaint; the trouble shows at
        // the first save.
        EXPECT_TRUE(_log.Entries().empty()) << _log.Text();
        EXPECT_FALSE(prefs.SetString("PlayerData", "one"));
        EXPECT_EQ(prefs.GetString("PlayerData"), "one");
        ASSERT_EQ(_log.Entries().size(), 1u) << _log.Text();
        EXPECT_TRUE(_log.Has(LogLevel::Error, "could not save " + path + " ("));
        EXPECT_TRUE(_log.Has(LogLevel::Error, reason)) << _log.Text();
        // The same failure again is not repeated in the log.
        EXPECT_FALSE(prefs.SetString("PlayerData", "two"));
        EXPECT_EQ(prefs.GetString("PlayerData"), "two");
        EXPECT_EQ(_log.Entries().size(), 1u) << _log.Text();
    }
    EXPECT_EQ(Contents(_dir + "/file"), "x");
}

TEST_F(PrefsTest, FailedWriteKeepsTheOldFileAndCleansUp) {
    SaveOld();
    const std::string oldText = Contents(_path);
    // Renamed is left out because by then the old file has already been replaced.
    for (AtomicWriteStage stage : {AtomicWriteStage::TempWritten, AtomicWriteStage::TempSynced}) {
        SCOPED_TRACE(static_cast<int>(stage));
        _log.Clear();
        SetAtomicWriteHook([stage](AtomicWriteStage at, const std::string&) {
            return at == stage ? AtomicWriteFault::Fail : AtomicWriteFault::None;
        });
        Prefs prefs(_path);
        EXPECT_FALSE(prefs.SetString("PlayerData", "new"));
        EXPECT_EQ(prefs.GetString("PlayerData"), "new");
        EXPECT_TRUE(_log.Has(LogLevel::Error, "could not save " + _path)) << _log.Text();
        EXPECT_EQ(Contents(_path), oldText);
        // A failed write, unlike a crashed one, removes its temporary file itself.
        EXPECT_EQ(Names(), std::vector<std::string>{"prefs.json"});

        // Once writing works again the next change saves everything held.
        SetAtomicWriteHook(nullptr);
        // Just Sound changes here, but the file is written as a whole, so the PlayerData value
        // that failed to save goes out with it.
        EXPECT_TRUE(prefs.SetString("Sound", "off"));
        EXPECT_TRUE(_log.Has(LogLevel::Info, "saved " + _path + " again"));
        Prefs reread(_path);
        EXPECT_EQ(reread.GetString("PlayerData"), "new");
        EXPECT_EQ(reread.GetString("Sound"), "off");
        // Puts the old values back for the next stage; the hook is already cleared, so this save
        // goes through.
        SaveOld();
    }
}

TEST_F(PrefsTest, UnchangedStoreIsNotWrittenAgainUnlessTheLastWriteFailed) {
    int writes = 0;
    bool failNext = false;
    SetAtomicWriteHook([&](AtomicWriteStage at, const std::string&) {
        // Counting at TempWritten includes attempts that then fail, where counting at Renamed
        // would miss them. The flag resets itself, so one request breaks one write.
        if (at != AtomicWriteStage::TempWritten) return AtomicWriteFault::None;
        ++writes;
        if (!failNext) return AtomicWriteFault::None;
        failNext = false;
        return AtomicWriteFault::Fail;
    });
    Prefs prefs(_path);
    ASSERT_TRUE(prefs.SetString("PlayerData", "a"));
    ASSERT_TRUE(prefs.SetString("PlayerData", "a"));
    ASSERT_TRUE(prefs.DeleteKey("Missing"));
    // Three calls make one write: the repeated value and the missing key leave the store as it was
    // saved.
    EXPECT_EQ(writes, 1);
    // Set and put back: the bytes on disk are the same again.
    ASSERT_TRUE(prefs.SetString("PlayerData", "b"));
    // Both of these differ from what was saved just before, so each writes: 1 + 2 = 3.
    ASSERT_TRUE(prefs.SetString("PlayerData", "a"));
    EXPECT_EQ(writes, 3);

    // After a failure nobody knows what the file holds: the same store is
    // written again, and an edit by hand meanwhile is overwritten.
    failNext = true;
    EXPECT_FALSE(prefs.SetString("PlayerData", "c"));
    Put(_path, "{}");
    // The store is back to the text last saved with success, so comparing with that alone would
    // skip this write. The failure before it forces a fifth one.
    ASSERT_TRUE(prefs.SetString("PlayerData", "a"));
    EXPECT_EQ(writes, 5);
    EXPECT_EQ(Prefs(_path).GetString("PlayerData"), "a");
}

TEST_F(PrefsTest, CrashMidWriteLeavesAWholeFile) {
    // After a crash at Renamed the new value is on disk although SetString returned false: false
    // means that the save was not confirmed, not that the old file is still there.
    const std::vector<std::pair<AtomicWriteStage, std::string>> cases = {
        {AtomicWriteStage::TempWritten, "old"},
        {AtomicWriteStage::TempSynced, "old"},
        {AtomicWriteStage::Renamed, "new"},
    };
    for (const auto& [stage, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(stage));
        fs::remove_all(_dir);
        fs::create_directory(_dir);
        // Runs before the hook is set, or this save would crash as well.
        SaveOld();
        SetAtomicWriteHook([stage = stage](AtomicWriteStage at, const std::string&) {
            return at == stage ? AtomicWriteFault::Crash : AtomicWriteFault::None;
        });
        {
            // The write dies inside this process, so a temporary it leaves bears our own id; the
            // sweep has to treat that as stale too.
            Prefs doomed(_path);
            EXPECT_FALSE(doomed.SetString("PlayerData", "new"));
        }
        SetAtomicWriteHook(nullptr);
        _log.Clear();

        // The next run reads a whole store, whatever the crash left around,
        // and clears away the dead write's temporary file.
        Prefs next(_path);
        // Checked before next saves anything, so it is loading that cleared the leftover, and the
        // empty log further down shows that it did so without a word.
        EXPECT_EQ(Names(), std::vector<std::string>{"prefs.json"});
        EXPECT_EQ(next.GetString("PlayerData"), expected);
        EXPECT_EQ(next.GetString("Sound"), "on");
        EXPECT_TRUE(_log.Entries().empty()) << _log.Text();
        EXPECT_TRUE(next.SetString("PlayerData", "after"));
        EXPECT_EQ(Prefs(_path).GetString("PlayerData"), "after");
    }
}
