#include "engine/storage/Json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Utf16.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class JsonFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/wordchat-json-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
    }
    void TearDown() override { fs::remove_all(_dir); }

    std::string At(const std::string& relative) const { return _dir + "/" + relative; }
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
        nlohmann::json out = "untouched";
        std::string error;
        ASSERT_FALSE(ParseJson(c.text, out, error));
        EXPECT_EQ(out, "untouched");
        EXPECT_TRUE(error.starts_with(c.position)) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_TRUE(IsValidUtf8(error)) << error;
    }
}

TEST_F(JsonFilesTest, ReadsFilesExactlyAndRefusesFolders) {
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
    EXPECT_FALSE(ReadTextFile(At("folder"), out, error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST_F(JsonFilesTest, AtomicWriteReplacesAndCreatesParents) {
    std::string error;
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
}

TEST_F(JsonFilesTest, AtomicWriteReportsWhereAndWhy) {
    Put("file", "x");
    std::string error;
    EXPECT_FALSE(WriteTextFileAtomic(At("file/sub/c.json"), "text", error));
    EXPECT_NE(error.find(At("file/sub")), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;

    // A folder sitting where the file should go is not replaced.
    fs::create_directory(At("taken"));
    Put("taken/inside", "keep");
    EXPECT_FALSE(WriteTextFileAtomic(At("taken"), "text", error));
    EXPECT_NE(error.find(At("taken")), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(At("taken/inside")));
    for (const auto& entry : fs::directory_iterator(_dir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// The browser keeps files in memory and copies them to IndexedDB when told a
// replacement is complete: a failed or cut-off write must not be reported.
TEST_F(JsonFilesTest, ReplacedListenerHearsOnlyCompletedWrites) {
    std::vector<std::string> heard;
    SetFileReplacedListener([&heard](const std::string& path) { heard.push_back(path); });
    std::string error;
    EXPECT_TRUE(WriteTextFileAtomic(At("d/prefs.json"), "one", error)) << error;
    EXPECT_EQ(heard, std::vector<std::string>{At("d/prefs.json")});

    Put("file", "x");
    EXPECT_FALSE(WriteTextFileAtomic(At("file/sub/c.json"), "text", error));
    for (AtomicWriteStage stage :
         {AtomicWriteStage::TempWritten, AtomicWriteStage::TempSynced, AtomicWriteStage::Renamed}) {
        for (AtomicWriteFault fault : {AtomicWriteFault::Fail, AtomicWriteFault::Crash}) {
            SetAtomicWriteHook([=](AtomicWriteStage at, const std::string&) {
                return at == stage ? fault : AtomicWriteFault::None;
            });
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
    for (const char* f : {"b.json", "a/z.json", "a/b/c.json", "a/notes.txt", "a/json",
                          ".hidden.json", "a/.git/x.json", "c.JSON"})
        Put(f, "{}");
    fs::create_directory_symlink(_dir, At("a/loop"));  // must not be followed

    const std::vector<std::string> expected = {"a/b/c.json", "a/z.json", "b.json"};
    EXPECT_EQ(ListFiles(_dir, "json"), expected);
    EXPECT_EQ(ListFiles(_dir, ".json"), expected);
    EXPECT_EQ(ListFiles(At("a"), "txt"), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(ListFiles(_dir, "").size(), 6u);

    std::string error;
    EXPECT_TRUE(ListFiles(At("nope"), "json", &error).empty());
    EXPECT_NE(error.find(At("nope")), std::string::npos) << error;
}

TEST(JsonPathTest, RendersKeysIndicesAndOddKeys) {
    const JsonPath top;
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
