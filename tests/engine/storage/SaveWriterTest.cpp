// The save writer: what reaches the disk, in which order, and how results
// and failures come back to the thread that asked.
#include "engine/storage/SaveWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class SaveWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/wordchat-writer-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        // The hook is global and captures this fixture. Left set, it would run on a destroyed
        // object at the next test's first write.
        SetAtomicWriteHook(nullptr);
        fs::remove_all(_dir);
    }
    std::string Path(const char* name) const { return _dir + "/" + name; }
    // A failed read comes back as the error in angle brackets, so a mismatch in EXPECT_EQ prints
    // the reason.
    std::string Contents(const std::string& path) const {
        std::string text, error;
        return ReadTextFile(path, text, error) ? text : "<" + error + ">";
    }
    std::string Name(const std::string& path) const { return fs::path(path).filename(); }

    // Holds the writer inside its first write until Open, and records the
    // files written, in order, with the text each got.
    void GateFirstWrite() {
        SetAtomicWriteHook([this](AtomicWriteStage stage, const std::string& path) {
            // Only one stage is recorded and gated, so a write adds a single entry to _written
            // however often the hook is called for it.
            if (stage != AtomicWriteStage::TempWritten) return AtomicWriteFault::None;
            std::unique_lock lock(_mutex);
            _written.push_back(Name(path));
            if (_written.size() == 1) {
                _entered = true;
                _changed.notify_all();
                // The wait gives up _mutex while it blocks, which is what lets Open and
                // WaitInsideFirstWrite take it. If Open ran earlier, the predicate already holds
                // and the write goes straight on.
                _changed.wait(lock, [this] { return _open; });
            }
            // _failing is read after the gate, so a name set while the first write is held still
            // applies to that write.
            return _failing == Name(path) ? AtomicWriteFault::Fail : AtomicWriteFault::None;
        });
    }
    // Returns once the first save has left the queue and is being written. A later save of the
    // same file can then no longer replace it.
    void WaitInsideFirstWrite() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _entered; });
    }
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }

    std::string _dir;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _entered = false;
    bool _open = false;
    std::string _failing;
    std::vector<std::string> _written;
};

TEST_F(SaveWriterTest, KeepsTheNewestOfEachFileAndWritesInTheOrderLastAskedFor) {
    GateFirstWrite();
    SaveWriter writer;
    const std::thread::id asker = std::this_thread::get_id();
    std::vector<std::string> reports;
    auto report = [&](const char* what) {
        // what is copied because the parameter is gone once report returns, while the callback
        // runs much later.
        return [&, what](bool ok, const std::string& error) {
            // Callbacks come on the asking thread, which is why reports needs no lock.
            EXPECT_EQ(std::this_thread::get_id(), asker);
            reports.push_back(std::string(what) + (ok ? "" : " failed: " + error));
        };
    };
    writer.Save(Path("a"), "a1", report("a1"));
    WaitInsideFirstWrite();
    writer.Save(Path("b"), "b1", report("b1"));
    writer.Save(Path("a"), "a2", report("a2"));
    writer.Save(Path("c"), "c1", report("c1"));
    writer.Save(Path("a"), "a3", report("a3"));
    // The waiting files go from b, a, c to b, c, a when a3 replaces a2, and to c, a, b when b2
    // replaces b1.
    writer.Save(Path("b"), "b2", report("b2"));
    EXPECT_TRUE(writer.Busy());
    writer.Poll();
    EXPECT_TRUE(reports.empty());  // nothing has finished yet
    Open();
    // The gate must be open by now, or Flush would wait for a write that nobody lets go.
    writer.Flush();
    EXPECT_FALSE(writer.Busy());
    // a1 was on its way; a2 and b1 were replaced while they waited.
    EXPECT_EQ(_written, (std::vector<std::string>{"a", "c", "a", "b"}));
    EXPECT_EQ(Contents(Path("a")), "a3");
    EXPECT_EQ(Contents(Path("b")), "b2");
    EXPECT_EQ(Contents(Path("c")), "c1");
    // Every save hears how the write that carried it went.
    std::sort(reports.begin(), reports.end());
    // Sorted first, because the order of the reports is not part of the check. a2 and b1 report
    // success although their own text never reached the disk.
    EXPECT_EQ(reports, (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2", "c1"}));
}

TEST_F(SaveWriterTest, AFailedWriteIsReportedToItsAskerAndLeavesTheOldFile) {
    {
        // This writer is destroyed before the hook is set, so "old" is on disk and its write is
        // neither counted nor failed.
        SaveWriter writer;
        writer.Save(Path("a"), "old");
    }
    GateFirstWrite();
    _failing = "a";
    SaveWriter writer;
    std::vector<std::string> errors;
    writer.Save(Path("a"), "new", [&](bool ok, const std::string& error) {
        if (!ok) errors.push_back(error);
    });
    writer.Save(Path("b"), "b", [&](bool ok, const std::string& error) {
        if (!ok) errors.push_back(error);
    });
    Open();
    writer.Flush();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Path("a")), std::string::npos) << errors[0];
    EXPECT_EQ(Contents(Path("a")), "old");
    EXPECT_EQ(Contents(Path("b")), "b");
    // The temporary file is the target's name plus the process id. The failure comes after it was
    // written, so the writer has to remove it again.
    EXPECT_FALSE(fs::exists(Path("a") + ".tmp-" + std::to_string(::getpid())));
}

TEST_F(SaveWriterTest, WhatIsStillWaitingIsWrittenBeforeTheWriterGoes) {
    GateFirstWrite();
    auto writer = std::make_unique<SaveWriter>();
    writer->Save(Path("a"), "a");
    WaitInsideFirstWrite();
    writer->Save(Path("b"), "b");
    // reset blocks until the held write is done, so another thread has to open the gate. The pause
    // gives the destructor time to start while b is still waiting.
    std::thread open([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Open();
    });
    writer.reset();
    open.join();
    EXPECT_EQ(Contents(Path("a")), "a");
    EXPECT_EQ(Contents(Path("b")), "b");
}

TEST_F(SaveWriterTest, InlineWritesBeforeSaveReturns) {
    SaveWriter writer(SaveWriter::Mode::Inline);
    bool reported = false;
    // There is no Poll or Flush here: in this mode both the write and the callback happen inside
    // Save.
    writer.Save(Path("a"), "now", [&](bool ok, const std::string&) { reported = ok; });
    EXPECT_TRUE(reported);
    EXPECT_EQ(Contents(Path("a")), "now");
    EXPECT_FALSE(writer.Busy());
}

// Prefs over a writer: the setters return at once, the file follows, a
// failure is logged once on the asking thread and the store keeps its values.
TEST_F(SaveWriterTest, PrefsThroughAWriterSaveAndReportAsWithout) {
    const std::string path = Path("prefs.json");
    SaveWriter writer;
    {
        // Nothing flushes the writer here, yet a fresh Prefs reads the file right after this one
        // is destroyed. The saves must be on disk by then.
        Prefs prefs(path, &writer);
        EXPECT_TRUE(prefs.SetString("PlayerData", "one"));
        EXPECT_TRUE(prefs.SetString("Sound", "on"));
    }
    EXPECT_EQ(Prefs(path).GetString("PlayerData"), "one");

    GateFirstWrite();
    _failing = "prefs.json";
    LogCapture log;
    Prefs prefs(path, &writer);
    EXPECT_TRUE(prefs.SetString("PlayerData", "two"));
    WaitInsideFirstWrite();
    // Queued behind the held write of "two". Both writes fail, since the hook goes by file name,
    // but only one error is logged.
    EXPECT_TRUE(prefs.SetString("PlayerData", "three"));
    Open();
    writer.Flush();
    EXPECT_EQ(log.CountContaining(LogLevel::Error, path), 1) << log.Text();
    EXPECT_EQ(prefs.GetString("PlayerData"), "three");
    EXPECT_EQ(Prefs(path).GetString("PlayerData"), "one");
    // Once the disk takes writes again, the next change saves everything.
    {
        // The hook reads _failing on the writer's thread, so the change is made under the lock.
        std::lock_guard lock(_mutex);
        _failing.clear();
    }
    // The result tells of the last finished write, not of this one. The new value is kept and
    // queued all the same, and its write carries "three" along.
    EXPECT_FALSE(prefs.SetString("Sound", "off"));  // the last write failed
    writer.Flush();
    EXPECT_EQ(Prefs(path).GetString("PlayerData"), "three");
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "saved " + path + " again"), 1) << log.Text();
}

}  // namespace
