// What check-content tells an author about broken content: each problem at
// the line and column of the value at fault, with its JSON path and, where a
// name is mistyped, the nearest right one.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/core/Utf16.h"
#include "engine/storage/Json.h"
#include "src/content/ContentCheck.h"

namespace {

namespace fs = std::filesystem;

// A conversation of the good fixture's records around the given messages.
std::string Talk(const std::string& messages, const std::string& extra = "") {
    return "{\"avatar\": \"emoji:🐱\", \"resultMessage\": \"results/plain\",\n"
           " \"_levelsDictinary\": \"alphabets/abc\", \"EmojiesDictionary\": "
           "\"emoji_sets/faces\"," +
           extra + "\n \"_messages\": [\n" + messages + "\n]}";
}

// Gives each test a private copy of the good folder to damage. A test writes its files with Write,
// then runs Check, which loads the folder from disk into new objects, so only what is on disk
// decides the result.
class BrokenContent : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name make the folder unique, so tests running side by side do
        // not overwrite each other's files.
        _dir = fs::temp_directory_path() /
               ("wordchat_messages_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Reset();
    }
    void TearDown() override { fs::remove_all(_dir); }
    // Puts the folder back to its starting state. It has to delete first, both to drop files a
    // case added and because the copy fails on files that already exist.
    void Reset() {
        fs::remove_all(_dir);
        fs::copy("tests/data/content_good", _dir, fs::copy_options::recursive);
        fs::remove(_dir / "README.txt");
    }
    void Write(const std::string& relative, const std::string& text) {
        std::string error;
        // A fatal assertion in a helper leaves only the helper, so the test goes on after a failed
        // write, with the failure already recorded.
        ASSERT_TRUE(Engine::WriteTextFileAtomic((_dir / relative).string(), text, error)) << error;
    }
    std::vector<ContentProblem> Check() {
        CheckOptions options;
        // Sets the limit that the case with a row of ten letters goes over by one.
        options.maxRowLetters = 9;
        // A new store and content set on each call keep sprites and records of one case from
        // reaching the next.
        Engine::AssetStore assets;
        ContentSet content;
        std::vector<ContentProblem> problems;
        LoadCheckedContent(_dir.string(), content, problems, assets, options);
        return problems;
    }
    static std::string Describe(const std::vector<ContentProblem>& problems) {
        std::string out;
        for (const auto& p : problems) out += FormatProblem(p) + "\n";
        return out;
    }
    fs::path _dir;
};

// The line and column of the '@' in text (columns in characters), and the
// text without it.
std::string TakeMarker(const std::string& marked, int& line, int& column) {
    const std::size_t at = marked.find('@');
    EXPECT_NE(at, std::string::npos) << marked;
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        // UTF-8 continuation bytes have 10 as their top two bits and are not counted, so a cat
        // emoji of four bytes moves the column by one. The cast keeps the byte from being
        // sign-extended when char is signed.
        const unsigned char c = static_cast<unsigned char>(marked[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    // With the marker removed, the character after it moves into its place, so the position found
    // is that of the value itself.
    return marked.substr(0, at) + marked.substr(at + 1);
}

// Each case starts from a restored folder, writes one marked file and expects exactly one printed
// problem that starts with the right file, line, column, severity and path and also contains the
// given words.
TEST_F(BrokenContent, EachProblemIsPrintedAtItsValueWithItsPathAndAFix) {
    struct Case {
        const char* name;
        const char* file;  // written with the text below; '@' marks the value at fault
        std::string text;
        // Compared together with the place as the start of the printed line, so an error that
        // turns into a warning fails the case.
        const char* severityAndPath;  // "error: PATH"
        // Only a part of the message, looked for anywhere in the line.
        const char* says;
        // Where it is reported when not at the '@' of the file written.
        const char* elsewhere = nullptr;
    };
    // Some places need a reason. A missing reply has no value of its own, so its marker stands at
    // the message object. In the chain case `ice+cream` takes reply words 0 and 1, which leaves
    // `tea` to be compared with word 2, `cake`. The WithoutTutorial card opens on entry 1,
    // `conversations/two`, whose puzzles are SelectEmoji, Chain and Gap. The early Reverse puzzle
    // is caused by the table but reported in the conversation, so that case names its place in
    // `elsewhere`, and its marker at the end of the text is there only because TakeMarker requires
    // one.
    const Case cases[] = {
        {"an answer that is not its reply word", "conversations/one.json",
         Talk(R"({"finalMessage": "Sorry, busy!", "message": [{"_finalWord": "yes"},)"
              "\n"
              R"( {"_finalWord": @"please"}]})"),
         "error: _messages[0].message[1]._finalWord",
         "the puzzle's answer 'please' is not reply word 1 'busy!' of 'Sorry, busy!'"},
        {"a chain label that is not its reply word", "conversations/one.json",
         Talk(
             R"({"finalMessage": "ice cream cake", "message": [{"Type": "Chain", "_finalWord": @"ice+cream tea",)"
             "\n"
             R"( "chain": [{"Rows": ["emoji:🍦", "emoji:🐟"]}, {"Rows": ["emoji:🍰", "emoji:🚗"]}]}]})"),
         "error: _messages[0].message[0]._finalWord",
         "the chain's label 'tea' is not reply word 2 'cake'"},
        {"pre-placed letters in every cell", "conversations/one.json",
         Talk(
             R"({"finalMessage": "cat", "message": [{"_finalWord": "cat", "_setUpWord": @"cta"}]})"),
         "error: _messages[0].message[0]._setUpWord",
         "fills every cell of 'CAT', leaving nothing to play"},
        {"a pre-placed letter in another letter's cell", "conversations/one.json",
         Talk(R"({"finalMessage": "cat", "message": [{"_finalWord": "cat", "_setUpWord": @"t"}]})"),
         "warning: _messages[0].message[0]._setUpWord",
         "pre-places 'T' in cell 0, whose letter is 'C'"},
        {"a later message of Gaps only", "conversations/one.json",
         Talk(R"({"finalMessage": "cat", "message": [{"_finalWord": "cat"}]},)"
              "\n"
              R"({"finalMessage": "ok", "message": @[{"Type": "Gap"}]})"),
         "error: _messages[1].message", "every puzzle is a Gap"},
        {"a FinalEmoji before another puzzle", "conversations/one.json",
         Talk(
             R"({"finalMessage": "~ cat", "message": [{"Type": @"FinalEmoji", "_finalWord": "emoji",)"
             R"( "emojies": ["emoji:😀"]}, {"_finalWord": "cat"}]})"),
         "error: _messages[0].message[0].Type", "must be its message's last puzzle"},
        {"a FinalEmoji emoji outside the emoji set", "conversations/one.json",
         Talk(R"({"finalMessage": "ok ~", "message": [{"Type": "Gap"}, {"Type": "FinalEmoji",)"
              "\n"
              R"( "_finalWord": "emoji", "emojies": [@"emoji:🐱"]}]})"),
         "error: _messages[0].message[1].emojies[0]",
         "not in the conversation's EmojiesDictionary 'emoji_sets/faces'"},
        {"an emoji sprite that is a name", "conversations/one.json",
         "{\"avatar\": @\"emoji:cat\", \"resultMessage\": \"results/plain\"}", "error: avatar",
         "\"emoji:cat\" is no emoji"},
        {"a row too wide to read", "conversations/one.json",
         Talk(R"({"finalMessage": "abcdabcdab", "message": [{"_finalWord": @"abcdabcdab"}]})"),
         "error: _messages[0].message[0]._finalWord", "a row of 10 letters; more than 9"},
        {"a mistyped key", "conversations/one.json",
         Talk(R"({"finalMessage": "cat", "message": [{"_finalWrod": @"cat"}]})"),
         "warning: _messages[0].message[0]._finalWrod",
         "unknown field (ignored); did you mean `_finalWord`?"},
        {"a mistyped kind", "conversations/one.json",
         Talk(R"({"finalMessage": "cat", "message": [{"Type": @"Revrese", "_finalWord": "cat"}]})"),
         "error: _messages[0].message[0].Type",
         "unknown MessageType \"Revrese\"; did you mean `Reverse`?"},
        {"a mistyped sticker", "results/plain.json", "{\"stiker\": @\"Hart\"}", "error: stiker",
         "unknown Stickers \"Hart\"; did you mean `Heart`?"},
        {"a mistyped record id", "conversations/one.json",
         "{\"avatar\": \"emoji:🐱\",\n \"resultMessage\": @\"results/plian\"}",
         "error: resultMessage", "did you mean `results/plain`?"},
        {"a trailing comma", "conversations/one.json", "{\"nickName\": \"Mo\"@,\n}", "error: (top)",
         "not valid JSON: a trailing comma before '}'; remove it"},
        {"a missing comma", "conversations/one.json", "{\"nickName\": \"Mo\"\n @\"avatar\": null}",
         "error: (top)", "not valid JSON: a comma is missing before this key"},
        {"a key without quotes", "conversations/one.json", "{@nickName: \"Mo\"}", "error: (top)",
         "a key without quotes"},
        {"an unclosed object", "conversations/one.json", "{\"nickName\": \"Mo\"@", "error: (top)",
         "the file ends before the '{' of line 1, column 1 is closed"},
        {"a duplicate key", "conversations/one.json",
         "{\"nickName\": \"Mo\",\n \"nickName\": @\"Jo\"}", "error: nickName",
         "the key is given twice in its object (first at line 1, column 14)"},
        {"a missing reply", "conversations/one.json",
         Talk(R"(@{"message": [{"_finalWord": "cat"}]})"), "error: _messages[0].finalMessage",
         "missing; each message needs the player's reply"},
        {"a lower-case alphabet letter", "alphabets/abc.json",
         "{\"_alphabet\": [{\"letter\": \"A\", \"emoji\": [\"emoji:🍎\"]},\n"
         " {\"letter\": @\"c\", \"emoji\": [\"emoji:🐱\"]}]}",
         "error: _alphabet[1].letter", "letter 'c' is lower-case"},
        {"a non-letter alphabet entry", "alphabets/abc.json",
         "{\"_alphabet\": [{\"letter\": @\"?\", \"emoji\": [\"emoji:❓\"]}]}",
         "error: _alphabet[0].letter", "'?' is no letter"},
        {"a tutorial card on a conversation without its kind", "level_table.json",
         "{\"_tutorials\": {\"WithoutTutorial\": @1},\n \"_level\": [{\"levelData\": "
         "\"conversations/one\"}, {\"levelData\": \"conversations/two\"}, {\"levelData\": "
         "\"conversations/three\"}]}",
         "warning: _tutorials.WithoutTutorial",
         "the WithoutEmoji card opens on entry 1 'conversations/two', which has no WithoutEmoji "
         "puzzle"},
        {"a kind before its card", "level_table.json",
         "{\"_tutorials\": {\"ReverseTutorial\": 2},\n \"_level\": [{\"levelData\": "
         "\"conversations/three\"}, {\"levelData\": \"conversations/one\"}, {\"levelData\": "
         "\"conversations/two\"}]}@",
         "warning: _messages[0].message[0].Type",
         "a Reverse puzzle on entry 0 of the level table, before its tutorial card opens on "
         "entry 2",
         "conversations/three.json:5:50"},
        {"a tutorial count below -1", "level_table.json",
         "{\"_tutorials\": {\"ChainTutorialLevel\": @-4},\n \"_level\": [{\"levelData\": "
         "\"conversations/one\"}]}",
         "error: _tutorials.ChainTutorialLevel", "a count of finished conversations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because cases damage different files; without it the faults of earlier cases
        // would still be in the folder and add problems of their own.
        Reset();
        int line = 0, column = 0;
        const std::string text = TakeMarker(c.text, line, column);
        Write(c.file, text);
        const auto problems = Check();
        // `elsewhere` already carries its line and column, so only the other branch adds the ones
        // from the marker.
        const std::string at = c.elsewhere ? (_dir / c.elsewhere).string()
                                           : (_dir / c.file).string() + ":" + std::to_string(line) +
                                                 ":" + std::to_string(column);
        const std::string prefix = at + ": " + c.severityAndPath + ": ";
        int found = 0;
        for (const auto& p : problems) {
            const std::string printed = FormatProblem(p);
            // Calling rfind with position 0 can match only at the start, so this tests for a
            // prefix. The result counts as 0 or 1 in the sum.
            found += printed.rfind(prefix, 0) == 0 && printed.find(c.says) != std::string::npos;
        }
        // Exactly one: a problem reported twice fails just like one not reported. Other problems
        // may be present, since one fault can lead to more. The check is not fatal, so the
        // remaining cases still run.
        EXPECT_EQ(found, 1) << "wanted " << prefix << "..." << c.says << "\n" << Describe(problems);
    }
}

// A lower-case letter is reported once, at the alphabet, and not again in
// every word that uses it.
TEST_F(BrokenContent, AnAlphabetFaultIsReportedAtItsCauseOnly) {
    // Only A is written in lower case; B, C, D and T stay correct. The word CAT of
    // `conversations/one` needs an A, so a checker that did not trace the fault to the alphabet
    // would complain there as well.
    Write(
        "alphabets/abc.json",
        R"({"_alphabet": [{"letter": "a", "emoji": ["emoji:🍎"]}, {"letter": "B", "emoji": ["emoji:🍌"]},)"
        R"( {"letter": "C", "emoji": ["emoji:🐱"]}, {"letter": "D", "emoji": ["emoji:🐶"]},)"
        R"( {"letter": "T", "emoji": ["emoji:🐯"]}]})");
    const auto problems = Check();
    int atAlphabet = 0, elsewhere = 0;
    for (const auto& p : problems) {
        // Both spellings are looked for, because words are held in upper case while the alphabet
        // entry is printed as written. Problems that quote neither are left out of the count.
        if (p.message.find("'A'") == std::string::npos &&
            p.message.find("'a'") == std::string::npos)
            continue;
        (p.file == (_dir / "alphabets/abc.json").string() ? atAlphabet : elsewhere) += 1;
    }
    EXPECT_EQ(atAlphabet, 1) << Describe(problems);
    EXPECT_EQ(elsewhere, 0) << Describe(problems);
}

// Anything in the folder that is named like content but is no plain file is
// an error, not skipped in silence.
TEST_F(BrokenContent, EntriesThatAreNoPlainFilesAreReported) {
    // Opening a FIFO for reading normally waits until someone opens it for writing, so the type
    // has to be known before the file is opened, or this test would hang.
    ASSERT_EQ(::mkfifo((_dir / "conversations/pipe.json").c_str(), 0600), 0);
    // Reading this device never reaches an end, so a loader that followed the link would not
    // finish.
    fs::create_symlink("/dev/zero", _dir / "conversations/zero.json");
    // The folder must exist before the file inside it is written. Its name ends in `.json`, and
    // the report has to be about the folder itself.
    fs::create_directory(_dir / "conversations/folder.json");
    Write("conversations/folder.json/inner.json", "{}");
    const auto problems = Check();
    const std::string text = Describe(problems);
    for (const char* expected :
         {"conversations/pipe.json:1:1: error: (top): a FIFO, not a file",
          "conversations/zero.json:1:1: error: (top): a link to a device",
          "conversations/folder.json:1:1: error: (top): a folder, not a file"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

TEST_F(BrokenContent, PrintsAFewHundredProblemsThenCountsTheRest) {
    std::string alphabet = R"({"_alphabet": [)";
    // The comma goes before each entry except the first, which keeps the JSON valid. Each of the
    // 400 entries has `?` as its letter, which is an error, so the problems outnumber what is
    // printed.
    for (int i = 0; i < 400; ++i) alphabet += std::string(i ? "," : "") + R"({"letter": "?"})";
    Write("alphabets/abc.json", alphabet + "]}");
    std::ostringstream out;
    // The return value is 1 when there are errors; the next test expects 0 for the untouched
    // folder.
    EXPECT_EQ(CheckContentMain(_dir.string(), out), 1);
    const std::string text = out.str();
    // One line for each printed problem and one more for the closing count. The cast to long
    // avoids comparing the signed result of std::count with an unsigned value.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              static_cast<long>(kMaxPrintedProblems) + 1);
    EXPECT_NE(text.find(" more problem(s) not shown\n"), std::string::npos);
}

TEST_F(BrokenContent, SummaryAndTableDescribeTheContent) {
    std::ostringstream out;
    // The empty braces ask for default options, so the row limit of 9 that Check sets does not
    // apply here.
    EXPECT_EQ(CheckContentMain(_dir.string(), out, {}, CheckReport::Table), 0);
    EXPECT_NE(out.str().find("conversation         messages  kinds"), std::string::npos)
        << out.str();
    // The newlines at both ends tie the text to one complete row. The 3 is the number of puzzles:
    // one each of SelectEmoji, Chain and Gap.
    EXPECT_NE(out.str().find("\nconversations/two    2         SelectEmoji 1, Chain 1, Gap 1"
                             "                   3      -             Heart\n"),
              std::string::npos)
        << out.str();
    // The totals add up over the three conversations: 1, 2 and 3 messages make 6, and 1, 3 and 4
    // puzzles make 8, which is also the sum of the counts by kind. The text stops after the
    // errors, so the number of warnings is left open.
    EXPECT_NE(out.str().find("check-content: 3 conversation(s), 6 message(s), 8 puzzle(s) (Default "
                             "1, WithoutEmoji 1, Reverse 1, SelectEmoji 1, Chain 1, Gap 2, "
                             "FinalEmoji 1); 0 error(s), "),
              std::string::npos)
        << out.str();
}

}  // namespace
