/*
 * Covers JSON parsing with located errors, the reading, mapping, atomic replacing, listing and
 * sweeping of files, and the text form of a place in a document. The file tests work on a real
 * temporary folder with real links, FIFOs and child processes. Failure comes back as a return
 * value plus an error string, and several tests preload the output to see that a failure leaves it
 * alone. Atomic writes are steered by a hook called at their stages and observed by a listener;
 * both stay set until replaced, so the test that sets them also clears them.
 */
#include "engine/storage/Json.h"
#include "engine/storage/MappedFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Utf16.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, with names passed relative to it, and deletes the
// folder with its contents afterwards. Deleting removes links themselves and does not follow them,
// so tests may plant links that loop or point elsewhere.
class JsonFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/wordchat-json-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
    }
    void TearDown() override { fs::remove_all(_dir); }

    std::string At(const std::string& relative) const { return _dir + "/" + relative; }
    // Binary mode keeps "\r\n" and NUL bytes as given. The stream is a temporary that closes at
    // the end of its statement, so the file is complete when Put returns.
    void Put(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(At(relative)).parent_path());
        std::ofstream(At(relative), std::ios::binary) << text;
    }

    std::string _dir;
};

}  // namespace

TEST(ParseJsonTest, AcceptsDocumentsAndAByteOrderMark) {
    nlohmann::json out;
    std::string error;
    ASSERT_TRUE(ParseJson("{\"a\": [1, \"\xC3\xA9\"]}", out, error)) << error;
    EXPECT_EQ(out["a"][1], "\xC3\xA9");
    ASSERT_TRUE(ParseJson("\xEF\xBB\xBF{\"b\": true}", out, error)) << error;
    EXPECT_EQ(out["b"], true);
}

TEST(ParseJsonTest, ErrorsGiveLineAndCharacterColumn) {
    struct Case {
        const char* what;
        std::string text;
        std::string position;
        std::string reason;
    };
    // Columns count from 1 and point at the character that broke the parse: in the second line of
    // "bad literal" the word ends at column 10, and the blank at 11 is where "true" fails. When
    // input runs out, the column is one past the end, so the five characters of "cut off" give
    // column 6.
    const std::vector<Case> cases = {
        {"empty", "", "line 1, column 1:", "unexpected end of input"},
        {"bad literal", "{\n  \"a\": tru }", "line 2, column 11:", "invalid literal"},
        {"trailing comma", "{\"a\":1,}", "line 1, column 8:", "unexpected '}'"},
        {"cut off", "{\"a\":", "line 1, column 6:", "unexpected end of input"},
        {"garbage after", "[1]\n\nx", "line 3, column 1:", "expected end of input"},
        // Columns count characters: the two é are four bytes.
        {"after non-ascii", "{\"\xC3\xA9\xC3\xA9\": x}", "line 1, column 8:", "invalid literal"},
        {"bad UTF-8", "[\"a\xFF\"]", "line 1, column 4:", "ill-formed UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A preset value shows that a failed parse does not touch the output, not even to reset it
        // to null.
        nlohmann::json out = "untouched";
        std::string error;
        ASSERT_FALSE(ParseJson(c.text, out, error));
        EXPECT_EQ(out, "untouched");
        EXPECT_TRUE(error.starts_with(c.position)) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The JSON library starts its messages with an exception tag; it must be stripped before
        // the text reaches a reader.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        // The error may quote the input, so the ill-formed byte of the last case must not be
        // copied into it raw.
        EXPECT_TRUE(IsValidUtf8(error)) << error;
    }
}

TEST_F(JsonFilesTest, ReadsFilesExactlyAndRefusesFolders) {
    // The explicit length of 11 carries the NUL and the four characters after it; built from the
    // literal alone, the string would end after "\r\n".
    const std::string bytes("line\r\n\0tail", 11);
    Put("f.txt", bytes);
    std::string out;
    std::string error;
    ASSERT_TRUE(ReadTextFile(At("f.txt"), out, error)) << error;
    EXPECT_EQ(out, bytes);

    out = "kept";
    EXPECT_FALSE(ReadTextFile(At("missing.txt"), out, error));
    EXPECT_EQ(out, "kept");
    EXPECT_NE(error.find(At("missing.txt")), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    fs::create_directory(At("folder"));
    // On Linux a folder can be opened for reading and fails at the first read, so a successful
    // open does not prove there is a file.
    EXPECT_FALSE(ReadTextFile(At("folder"), out, error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

// Mapped or read, the bytes are the file's; what ReadTextFile refuses
// (missing, a folder, a FIFO that would block) is refused with its message.
TEST_F(JsonFilesTest, MappedFilesHoldTheBytesAndRefuseWhatReadingRefuses) {
    const std::string bytes("font\0bytes\r\n", 12);
    Put("f.ttf", bytes);
    // mmap refuses a length of zero, so an empty file is a case of its own: it has to open and
    // hold no bytes.
    Put("empty.ttf", "");
    fs::create_directory(At("folder"));
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
    struct Case {
        const char* file;
        std::string bytes;  // when opened
        const char* error;  // when refused
    };
    const Case cases[] = {
        {"f.ttf", bytes, nullptr},           {"empty.ttf", "", nullptr},
        {"missing.ttf", "", "No such file"}, {"folder", "", "is a folder"},
        {"fifo", "", "not a regular file"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto file = MappedFile::Open(At(c.file), error);
        // The error field also selects the branch: null means that the file is expected to open.
        if (c.error) {
            EXPECT_EQ(file, nullptr) << c.file;
            EXPECT_NE(error.find(At(c.file)), std::string::npos) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_NE(file, nullptr) << c.file << ": " << error;
            EXPECT_EQ(file->Bytes(), c.bytes) << c.file;
        }
    }
}

TEST_F(JsonFilesTest, AtomicWriteReplacesAndCreatesParents) {
    std::string error;
    // Neither a nor a/b exists yet, so this write has to make both folders; the next one replaces
    // a file already in place.
    ASSERT_TRUE(WriteTextFileAtomic(At("a/b/c.json"), "first", error)) << error;
    ASSERT_TRUE(WriteTextFileAtomic(At("a/b/c.json"), "second", error)) << error;
    std::string out;
    ASSERT_TRUE(ReadTextFile(At("a/b/c.json"), out, error));
    EXPECT_EQ(out, "second");
    // Nothing but the file itself is left in the folder.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(At("a/b")))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"c.json"});
    // What the game makes is the user's alone.
    EXPECT_EQ(fs::status(At("a/b")).permissions() & fs::perms::all, fs::perms::owner_all);
    // Folders get owner-only rwx and files owner-only rw. Masking with perms::all compares just
    // the rwx bits and leaves out special ones such as setgid.
    EXPECT_EQ(fs::status(At("a/b/c.json")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(JsonFilesTest, AtomicWriteReportsWhereAndWhy) {
    Put("file", "x");
    std::string error;
    // A regular file used as a parent makes creating the folder fail, and the error has to name
    // that folder, not the final path.
    EXPECT_FALSE(WriteTextFileAtomic(At("file/sub/c.json"), "text", error));
    EXPECT_NE(error.find(At("file/sub")), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;

    // A folder sitting where the file should go is not replaced.
    fs::create_directory(At("taken"));
    Put("taken/inside", "keep");
    EXPECT_FALSE(WriteTextFileAtomic(At("taken"), "text", error));
    EXPECT_NE(error.find(At("taken")), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(At("taken/inside")));
    // The temporary for "taken" would sit beside it, directly in _dir, so that is the folder to
    // search for leftovers.
    for (const auto& entry : fs::directory_iterator(_dir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// The browser keeps files in memory and copies them to IndexedDB when told a
// replacement is complete: a failed or cut-off write must not be reported.
TEST_F(JsonFilesTest, ReplacedListenerHearsOnlyCompletedWrites) {
    std::vector<std::string> heard;
    // The listener holds a reference to a local vector, so it has to be cleared before this test
    // returns.
    SetFileReplacedListener([&heard](const std::string& path) { heard.push_back(path); });
    std::string error;
    EXPECT_TRUE(WriteTextFileAtomic(At("d/prefs.json"), "one", error)) << error;
    EXPECT_EQ(heard, std::vector<std::string>{At("d/prefs.json")});

    Put("file", "x");
    EXPECT_FALSE(WriteTextFileAtomic(At("file/sub/c.json"), "text", error));
    for (AtomicWriteStage stage :
         {AtomicWriteStage::TempWritten, AtomicWriteStage::TempSynced, AtomicWriteStage::Renamed}) {
        for (AtomicWriteFault fault : {AtomicWriteFault::Fail, AtomicWriteFault::Crash}) {
            // The fault is injected at one stage and the others pass, so the two loops make six
            // failing writes.
            SetAtomicWriteHook([=](AtomicWriteStage at, const std::string&) {
                return at == stage ? fault : AtomicWriteFault::None;
            });
            // This holds at Renamed too, where the new file already has its final name: a write
            // cut off there counts as failed and the listener is not told.
            EXPECT_FALSE(WriteTextFileAtomic(At("d/prefs.json"), "two", error));
        }
    }
    SetAtomicWriteHook(nullptr);
    EXPECT_EQ(heard.size(), 1u);

    SetFileReplacedListener(nullptr);
    EXPECT_TRUE(WriteTextFileAtomic(At("d/prefs.json"), "three", error)) << error;
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(JsonFilesTest, ListFilesRecursesSortsAndFilters) {
    // The odd names probe the filter: "a/json" has no extension, "c.JSON" differs in case, and the
    // entries beginning with a dot are skipped whether file or folder.
    for (const char* f : {"b.json", "a/z.json", "a/b/c.json", "a/notes.txt", "a/json",
                          ".hidden.json", "a/.git/x.json", "c.JSON"})
        Put(f, "{}");
    fs::create_directory_symlink(_dir, At("a/loop"));  // must not be followed

    const std::vector<std::string> expected = {"a/b/c.json", "a/z.json", "b.json"};
    EXPECT_EQ(ListFiles(_dir, "json"), expected);
    EXPECT_EQ(ListFiles(_dir, ".json"), expected);
    // Results are relative to the folder asked about, hence "notes.txt" and not "a/notes.txt".
    EXPECT_EQ(ListFiles(At("a"), "txt"), std::vector<std::string>{"notes.txt"});
    // An empty extension turns the filter off: the three .json files, notes.txt, json and c.JSON
    // make six, and the dot names still stay out.
    EXPECT_EQ(ListFiles(_dir, "").size(), 6u);

    std::string error;
    // An empty list also means that nothing matched, so the optional error is what tells a missing
    // folder apart.
    EXPECT_TRUE(ListFiles(At("nope"), "json", &error).empty());
    EXPECT_NE(error.find(At("nope")), std::string::npos) << error;
}

TEST(JsonPathTest, RendersKeysIndicesAndOddKeys) {
    const JsonPath top;
    // Key and Index return a longer path and leave the one they are called on unchanged, which is
    // why each case can start from the same top. Plain keys are joined with dots. Others are
    // quoted in brackets, so "with.dot" cannot be mistaken for two levels and an empty key still
    // shows.
    const std::vector<std::pair<JsonPath, std::string>> cases = {
        {top, "(top)"},
        {top.Key("_messages"), "_messages"},
        {top.Key("_messages").Index(2).Key("message").Index(0).Key("Type"),
         "_messages[2].message[0].Type"},
        {top.Index(3), "[3]"},
        {top.Key("a b"), "[\"a b\"]"},
        {top.Key("x").Key("with.dot").Key("y"), "x[\"with.dot\"].y"},
        {top.Key("q").Key("say \"hi\""), "q[\"say \\\"hi\\\"\"]"},
        {top.Key(""), "[\"\"]"},
    };
    for (const auto& [path, text] : cases) EXPECT_EQ(path.ToString(), text);
    EXPECT_TRUE(top.IsTop());
    EXPECT_FALSE(top.Key("a").IsTop());
}

// Input that the parser would half-read, or that costs far more to reject
// than its size: each is refused with a short message saying where.
TEST(ParseJsonTest, RefusesNulBytesAndDeepNestingCheaply) {
    struct Case {
        const char* what;
        std::string text;
        std::string reason;
    };
    // A depth error points at the bracket that opens level 65. In the last case the first bracket
    // is level 1 and the quoted ones do not count; seven characters come before the run, so its 64
    // brackets fill columns 8 to 71 and the one at 71 is a level too many. The strings with a NUL
    // need their explicit lengths, or they would end there.
    const std::vector<Case> cases = {
        {"NUL after the document", std::string("{\"a\":\"b\"}\0tail", 14),
         "line 1, column 10: a NUL byte"},
        {"NUL between members", std::string("{\"a\":1,\n\0\"b\":2}", 15),
         "line 2, column 1: a NUL byte"},
        {"65 levels", std::string(65, '[') + std::string(65, ']'), "nested deeper than 64"},
        {"a long run of [", std::string(2000000, '['), "line 1, column 65: nested deeper than 64"},
        // A bracket inside a string is text, not nesting.
        {"deep after a string", "[\"[[[\"," + std::string(64, '['), "column 71: nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json out = "untouched";
        std::string error;
        ASSERT_FALSE(ParseJson(c.text, out, error));
        EXPECT_EQ(out, "untouched");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    nlohmann::json out;
    std::string error;
    // Exactly 64 levels are still accepted. The quoted brackets in the middle are text and must
    // not close a level.
    const std::string deepest = std::string(64, '[') + "\"]]\"" + std::string(64, ']');
    EXPECT_TRUE(ParseJson(deepest, out, error)) << error;
}

TEST(ParseJsonTest, QuotesOnlyAnExcerptOfBadInput) {
    // The JSON library quotes the last token it read in its message, so without shortening, an
    // unterminated string would come back at full length in the error.
    const std::vector<std::string> cases = {
        "{\"a\":\"" + std::string(100000, 'x'),             // unterminated string
        "[" + std::string(50000, '7') + "e]",               // a number that never ends well
        "{\"k\":\"" + std::string(3000, '\n') + "\x01\"}",  // controls in the quote
    };
    for (const std::string& text : cases) {
        nlohmann::json out;
        std::string error;
        ASSERT_FALSE(ParseJson(text, out, error));
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_TRUE(IsValidUtf8(error));
    }
    EXPECT_EQ(Excerpt("short"), "short");
    // The limit counts the text kept and the dots come on top: 81 characters become 80 plus three
    // dots.
    EXPECT_EQ(Excerpt(std::string(81, 'a')), std::string(80, 'a') + "...");
    EXPECT_EQ(Excerpt("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...");  // whole characters
    // An ill-formed byte becomes U+FFFD and a newline becomes a space, so the excerpt stays valid
    // and on one line. The literals are split because a hex escape would otherwise swallow the
    // letter b as another digit.
    EXPECT_EQ(Excerpt("a\xFF"
                      "b\nc"),
              "a\xEF\xBF\xBD"
              "b c");
}

TEST_F(JsonFilesTest, ReadsOnlyRegularFilesWithinTheLimit) {
    // Opening a FIFO for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
    std::string out = "kept";
    std::string error;
    EXPECT_FALSE(ReadTextFile(At("fifo"), out, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // A device would open and read without blocking, but it is no regular file either.
    EXPECT_FALSE(ReadTextFile("/dev/null", out, error));
    EXPECT_EQ(out, "kept");

    Put("big", std::string(1001, 'x'));
    EXPECT_FALSE(ReadTextFile(At("big"), out, error, 1000));
    EXPECT_NE(error.find("is 1001 bytes, more than the 1000"), std::string::npos) << error;
    EXPECT_EQ(out, "kept");
    // The limit is inclusive: 1001 bytes pass at 1001 and fail at 1000.
    EXPECT_TRUE(ReadTextFile(At("big"), out, error, 1001)) << error;
}

// prefs.json kept elsewhere (a dotfiles folder) and private to its owner.
TEST_F(JsonFilesTest, AtomicWriteGoesThroughALinkAndKeepsTheMode) {
    Put("real/prefs.json", "old");
    fs::permissions(At("real/prefs.json"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(At("data"));
    // A relative link target counts from the folder holding the link, so the write has to resolve
    // it from data and not from the working directory.
    fs::create_symlink("../real/prefs.json", At("data/prefs.json"));
    std::string error;
    ASSERT_TRUE(WriteTextFileAtomic(At("data/prefs.json"), "new", error)) << error;

    // Renaming the temporary onto the link's own name would have replaced the link and left
    // real/prefs.json old.
    EXPECT_TRUE(fs::is_symlink(At("data/prefs.json")));
    std::string out;
    ASSERT_TRUE(ReadTextFile(At("real/prefs.json"), out, error));
    EXPECT_EQ(out, "new");
    EXPECT_EQ(fs::status(At("real/prefs.json")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // No temporary file left in either folder.
    for (const char* folder : {"real", "data"}) {
        for (const auto& entry : fs::directory_iterator(At(folder)))
            EXPECT_EQ(entry.path().filename(), "prefs.json");
    }
    // A link to a file not made yet: the write makes it there.
    fs::create_symlink("../real/later.json", At("data/later.json"));
    // The link dangles here, so checks that follow it report no file; the write still has to find
    // the target's name from the link.
    ASSERT_TRUE(WriteTextFileAtomic(At("data/later.json"), "made", error)) << error;
    EXPECT_TRUE(fs::is_symlink(At("data/later.json")));
    ASSERT_TRUE(ReadTextFile(At("real/later.json"), out, error));
    EXPECT_EQ(out, "made");
}

TEST_F(JsonFilesTest, StaleTempFilesOfDeadProcessesAreRemoved) {
    // A process id that is surely gone: a child that has exited and been reaped.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // process.
    if (child == 0) ::_exit(0);
    // Until it is reaped, a finished child still holds its process id and would look alive to the
    // sweep.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string mine = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());  // alive
    for (const std::string& name : std::vector<std::string>{
             "prefs.json", "prefs.json.tmp-" + dead, "prefs.json.tmp-" + mine,
             "prefs.json.tmp-" + parent, "prefs.json.tmp-12x", "other.json.tmp-" + dead})
        Put(name, "x");

    // The files of the dead child and of this process go. Our own id counts as stale, so the sweep
    // belongs before this process starts a write of that file, not during one. The parent is
    // alive, "12x" is no process id, and other.json is another file's business.
    EXPECT_EQ(RemoveStaleTempFiles(At("prefs.json")), 2);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(_dir)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"other.json.tmp-" + dead, "prefs.json",
                                         "prefs.json.tmp-" + parent, "prefs.json.tmp-12x"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// Links planted under the temporary name, as another local user or a bad
// script could: neither the write nor the start-up sweep may touch what they
// point at, and what the game creates is the user's alone.
TEST_F(JsonFilesTest, PlantedTempLinksAreNeverFollowed) {
    const std::string mine = std::to_string(::getpid());
    Put("victim", "precious");
    fs::create_directory(At("data"));
    // The link has the very name expected for this process's temporary file, so a write that
    // opened it without care would overwrite the victim.
    fs::create_symlink(At("victim"), At("data/prefs.json.tmp-" + mine));
    std::string error, out;
    ASSERT_TRUE(WriteTextFileAtomic(At("data/prefs.json"), "record", error)) << error;
    ASSERT_TRUE(ReadTextFile(At("victim"), out, error));
    EXPECT_EQ(out, "precious");
    ASSERT_TRUE(ReadTextFile(At("data/prefs.json"), out, error));
    EXPECT_EQ(out, "record");
    EXPECT_EQ(fs::status(At("data/prefs.json")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Stale leftovers of every kind go; the sweep removes links, not targets.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    fs::create_symlink(At("victim"), At("data/prefs.json.tmp-" + dead));
    fs::create_symlink(At("nowhere"), At("data/device_id.tmp-" + mine));
    // Opening this to look inside would wait for a writer, so leftovers have to be judged by name
    // and kind.
    ASSERT_EQ(::mkfifo(At("data/prefs.json.tmp-" + mine).c_str(), 0600), 0);
    fs::create_directory(At("data/prefs.json.tmp-1"));  // not ours to remove
    // Two are removed: the link under the dead id and the FIFO under our own. The device_id link
    // has another base name and waits for its own sweep.
    EXPECT_EQ(RemoveStaleTempFiles(At("data/prefs.json")), 2);
    EXPECT_EQ(RemoveStaleTempFiles(At("data/device_id")), 1);
    ASSERT_TRUE(ReadTextFile(At("victim"), out, error));
    EXPECT_EQ(out, "precious");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(At("data")))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // an argument.
    EXPECT_EQ(left, (std::vector<std::string>{"prefs.json", "prefs.json.tmp-1"}));
}
