/*
 * Runs the content loader and its checks on folders of JSON files and compares the problems found
 * by severity, file, path and message. The shipped content must give no problem and also keep
 * promises that are read off the loaded table. Fixture folders under tests/data hold sound, broken
 * and empty content; where a test needs a fault of its own, TempContent copies the good fixture
 * and the test rewrites files in the copy before loading it. CheckContentMain is called where the
 * exit code and printed text matter. The paths are relative, so the working directory must be the
 * root of the source tree.
 */
#include "src/content/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/storage/Json.h"

namespace {

// Drops the warnings and keeps the order, so a test can count errors in a fixture that also gives
// warnings.
std::vector<ContentProblem> Errors(const std::vector<ContentProblem>& problems) {
    std::vector<ContentProblem> out;
    for (const auto& p : problems) {
        if (p.severity == ProblemSeverity::Error) out.push_back(p);
    }
    return out;
}

// Gives one line per problem, for failure messages: a bare count would not tell which problem was
// unexpected.
std::string Describe(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += FormatProblem(p) + "\n";
    return out;
}

// Loads a folder for tests that need just the problems: the store and the content are gone on
// return. The result of the load goes to ok when the caller passes it.
std::vector<ContentProblem> Check(const std::string& dir, bool* ok = nullptr) {
    Engine::AssetStore assets;
    ContentSet content;
    std::vector<ContentProblem> problems;
    bool result = LoadCheckedContent(dir, content, problems, assets);
    if (ok) *ok = result;
    return problems;
}

TEST(ContentCheck, ShippedContentIsClean) {
    bool ok = false;
    auto problems = Check("assets/content", &ok);
    // Both checks are needed, as warnings leave the result true; shipped content may not have even
    // those.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(problems.empty()) << Describe(problems);

    Engine::AssetStore assets;
    ContentSet content;
    ASSERT_TRUE(LoadCheckedContent("assets/content", content, problems, assets));
}

// What the shipped game promises a player: enough conversations with their
// own contacts, every puzzle kind, every closing sticker, and an alphabet
// whose hints never stand for two letters.
TEST(ContentCheck, ShippedContentIsAFullGame) {
    Engine::AssetStore assets;
    ContentSet content;
    std::vector<ContentProblem> problems;
    ASSERT_TRUE(LoadCheckedContent("assets/content", content, problems, assets));
    EXPECT_GE(content.Table().Count(), 32);
    // Sets drop duplicates, so comparing their sizes with the number of conversations below shows
    // whether two of them share a contact name or an avatar.
    std::set<std::u16string> contacts;
    std::set<const Engine::Sprite*> avatars;
    std::set<LevelsData::MessageType> kinds;
    std::set<Stickers> stickers;
    std::map<std::u16string, int> puzzles;  // how often each word is a puzzle
    for (const auto& entry : content.Table().Levels()) {
        const LevelsData& talk = *entry.levelData;
        contacts.insert(talk.nickName);
        avatars.insert(talk.avatar);
        EXPECT_GE(talk.MessageCount(), 3) << talk.Id();
        EXPECT_LE(talk.MessageCount(), 6) << talk.Id();
        for (int m = 0; m < talk.MessageCount(); ++m) {
            for (const auto& words : talk.GetMessage(m)->message) {
                // Recorded before the skip below, so that Gap and FinalEmoji still count as kinds
                // although their words are not counted as puzzles.
                kinds.insert(words.Type);
                if (words.Type == LevelsData::MessageType::Gap ||
                    words.Type == LevelsData::MessageType::FinalEmoji)
                    continue;
                // A chain's labels are a puzzle each.
                const std::u16string f = words.finalWord();
                // Splits a chain's text at its spaces. For "ice cream", find gives 3, so "ice" is
                // counted and from becomes 4; "cream" is left for the count after the loop. Other
                // kinds keep from at 0 and count their whole text as one puzzle.
                std::size_t from = 0;
                if (words.Type == LevelsData::MessageType::Chain) {
                    for (std::size_t at; (at = f.find(u' ', from)) != std::u16string::npos;
                         from = at + 1)
                        ++puzzles[f.substr(from, at - from)];
                }
                ++puzzles[f.substr(from)];
            }
        }
        // A conversation without a result message adds no sticker, so the others have to cover the
        // full set.
        if (talk.resultMessage) stickers.insert(talk.resultMessage->stiker);
    }
    EXPECT_EQ(static_cast<int>(contacts.size()), content.Table().Count());
    EXPECT_EQ(static_cast<int>(avatars.size()), content.Table().Count());
    for (const auto& [word, count] : puzzles)
        EXPECT_LE(count, 2) << std::string(word.begin(), word.end()) << " is a puzzle too often";
    // The seven are Default, WithoutEmoji, Reverse, SelectEmoji, Chain, FinalEmoji and Gap. A new
    // kind needs a shipped puzzle and a higher number here.
    EXPECT_EQ(kinds.size(), 7u);
    EXPECT_EQ(stickers.size(), kStickersNames.size());

    // The letters are checked in the alphabet of the first conversation.
    const AlphabetDictionary* alphabet = content.Table().GetLevel(0)->levelData->LevelsDictinary();
    ASSERT_NE(alphabet, nullptr);
    // Shared by the letters from A to Z. A failed insert means the sprite was seen before, under
    // an earlier letter or twice under the same one.
    std::set<const Engine::Sprite*> hints;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        const auto* letter = alphabet->FindLetter(c);
        // Has to be an ASSERT, as the lines below read through the pointer.
        ASSERT_NE(letter, nullptr) << static_cast<char>(c);
        // Only one emoji's English name starts with X.
        EXPECT_GE(letter->Sprites().size(), c == u'X' ? 1u : 3u) << static_cast<char>(c);
        for (const Engine::Sprite* hint : letter->Sprites()) {
            EXPECT_TRUE(hints.insert(hint).second)
                << "a hint of " << static_cast<char>(c) << " stands for two letters";
        }
    }
}

// Symbols of the first plane such as U+2615 are in the text font too, and
// the text font wins unless U+FE0F asks for the colour emoji: without it a
// coffee in a chat bubble comes out as a small grey outline.
TEST(ContentCheck, ShippedChatSymbolsAskForTheirColourEmoji) {
    Engine::AssetStore assets;
    ContentSet content;
    std::vector<ContentProblem> problems;
    ASSERT_TRUE(LoadCheckedContent("assets/content", content, problems, assets));
    // Walks UTF-16 units, and U+FE0F must be the very next one: U+2615 lies in 0x2600 to 0x27BF,
    // so "U+2615 U+FE0F" passes and "U+2615 !" fails. A symbol that ends the text fails too, and
    // the length test comes first so that nothing is read past the end. Emoji beyond the first
    // plane are surrogate pairs, from 0xD800 up, and match none of the ranges.
    auto check = [](const std::u16string& text, const std::string& where) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            const bool symbol = (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2600 && c <= 0x27BF) ||
                                (c >= 0x2B00 && c <= 0x2BFF);
            if (!symbol) continue;
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == 0xFE0F)
                << where << ": U+" << std::hex << static_cast<int>(c) << " lacks U+FE0F";
        }
    };
    for (const auto& entry : content.Table().Levels()) {
        const LevelsData& talk = *entry.levelData;
        for (int m = 0; m < talk.MessageCount(); ++m) {
            const auto* message = talk.GetMessage(m);
            // Names the conversation and the message, since one test covers the whole table and a
            // bare code point would be hard to find.
            const std::string where = talk.Id() + " message " + std::to_string(m);
            check(message->answer, where);
            for (const auto& line : message->answers) check(line, where);
            check(message->finalMessage, where);
        }
        if (talk.resultMessage) check(talk.resultMessage->winMessage, talk.Id() + " result");
    }
}

// A tutorial card explains the board under it: the conversation it opens on
// starts with a board of the card's kind (Gaps build none).
TEST(ContentCheck, ShippedTutorialCardsOpenOnABoardOfTheirKind) {
    Engine::AssetStore assets;
    ContentSet content;
    std::vector<ContentProblem> problems;
    ASSERT_TRUE(LoadCheckedContent("assets/content", content, problems, assets));
    using Kind = LevelsData::MessageType;
    const LevelTable::Tutorials& t = content.Table().TutorialCounts();
    // Pairs a position in the level table with the kind its card explains. The Default card has no
    // count of its own and belongs to the first conversation. Reordering the table can break a
    // pair even when no conversation changes.
    const std::pair<int, Kind> cards[] = {{0, Kind::Default},
                                          {t.WithoutTutorial, Kind::WithoutEmoji},
                                          {t.ReverseTutorial, Kind::Reverse},
                                          {t.WordReverseTutorial, Kind::SelectEmoji},
                                          {t.ChainTutorialLevel, Kind::Chain},
                                          {t.FinalEmojiTutorial, Kind::FinalEmoji}};
    for (const auto& [count, kind] : cards) {
        // The range is asserted before GetLevel uses the count as an index.
        ASSERT_GE(count, 0);
        ASSERT_LT(count, content.Table().Count());
        const LevelsData& talk = *content.Table().GetLevel(count)->levelData;
        // Ends as the kind of the first puzzle that is not a Gap: Gap, Gap, Chain gives Chain. A
        // message of nothing but Gaps leaves it at Gap, which matches no card and fails.
        Kind first = Kind::Gap;
        for (const auto& words : talk.GetMessage(0)->message) {
            first = words.Type;
            if (first != Kind::Gap) break;
        }
        EXPECT_EQ(first, kind) << talk.Id();
    }
}

// Looks at errors alone, because this fixture gives a warning by design.
TEST(ContentCheck, GoodFixtureHasNoErrors) {
    bool ok = false;
    auto problems = Check("tests/data/content_good", &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Errors(problems).empty()) << Describe(problems);
}

// The path has to match in full, while says is any part of the message long enough to tell it from
// others.
struct Expected {
    const char* file;  // under the fixture folder
    const char* path;
    const char* says;
};

// Each expected error must be reported once, with its file and path, and no
// other error may show up.
void ExpectExactly(const std::string& dir, const std::vector<Expected>& expected) {
    bool ok = true;
    // Warnings are left out, so a fixture may give some without listing them.
    auto errors = Errors(Check(dir, &ok));
    EXPECT_FALSE(ok);
    for (const auto& e : expected) {
        int matches = 0;
        for (const auto& p : errors) {
            // Reported file names start with the folder as it was passed in, so dir is put in
            // front of the short name.
            if (p.file == dir + "/" + e.file && p.path == e.path &&
                p.message.find(e.says) != std::string::npos) {
                ++matches;
            }
        }
        // A count of 0 means the error was lost or moved to another path, and 2 means it was
        // reported twice.
        EXPECT_EQ(matches, 1) << e.file << ": " << e.path << ": ..." << e.says
                              << "...\nall errors:\n"
                              << Describe(errors);
    }
    // Catches errors that no entry describes, which the loop above would pass over.
    EXPECT_EQ(errors.size(), expected.size()) << Describe(errors);
}

// A single load has to report these together, so a file that does not even parse must not hide the
// faults of the others. The limits are tested right at their edge: 3 row breaks make 4 rows on a
// board of 3, and index 3 is one past the end of 3 emojis. The clash of the twin files is reported
// once, under one of them, with the other named in the message.
TEST(ContentCheck, BrokenFixtureReportsEachErrorWhereItIs) {
    ExpectExactly(
        "tests/data/content_broken",
        {
            {"conversations/bad_syntax.json", "(top)",
             "not valid JSON: a trailing comma before '}'; remove it"},
            {"conversations/bad_types.json", "nickName", "expected a string, found an integer"},
            {"conversations/bad_types.json", "avatar", "bad sprite name \"smiley\""},
            {"conversations/bad_types.json", "_messages[0].message[0].Randomize",
             "expected true or false, found a string"},
            {"conversations/bad_enum.json", "_messages[0].message[0].Type",
             "unknown MessageType \"Defualt\"; did you mean `Default`? (one of Default, "
             "WithoutEmoji"},
            {"conversations/bad_refs.json", "resultMessage", "no such record \"results/nope\""},
            {"conversations/bad_refs.json", "_levelsDictinary", "ids are written without .json"},
            {"conversations/bad_refs.json", "EmojiesDictionary",
             "expected the id of a record in emoji_sets/"},
            {"conversations/limits.json", "_messages[0].message[0]._finalWord",
             "has 3 row break(s) ('_') but the board has 3 rows"},
            {"conversations/limits.json", "_messages[1].message[0].chain[1].Rows",
             "a chain column needs at least one sprite"},
            {"conversations/limits.json", "_messages[2].message[0].RightEmoji",
             "3 is not an index of emojies (3 entries)"},
            {"conversations/limits.json", "_messages[2].message[1].RightEmoji",
             "-1 is not an index"},
            {"conversations/limits.json", "_messages[4].message",
             "every puzzle is a Gap: after an earlier message the send button never turns on"},
            {"conversations/limits.json", "_messages[4].finalMessage",
             "the puzzles reveal 2 word(s) but the reply 'one two three' has 3"},
            {"conversations/limits.json", "_messages[5].message[0].Type",
             "a FinalEmoji puzzle needs the conversation's EmojiesDictionary"},
            {"conversations/twin_7082.json", "(top)",
             "is also the one of 'conversations/twin_50800'"},
            {"level_table.json", "_level[7].levelData", "no such record \"conversations/gone\""},
            {"alphabets/abc.json", "_alphabet[3].letter", "a letter is one character"},
            {"ui_settings.json", "TextFieldSettings.FillTimePerSymbol",
             "expected a number, found a string"},
        });
}

// A missing file is reported like a faulty one, with "(top)" as its path. Both errors must come
// from one load, so the empty table may not end the check early.
TEST(ContentCheck, EmptyTableAndMissingSettings) {
    ExpectExactly("tests/data/content_empty_table",
                  {
                      {"level_table.json", "_level", "the level table is empty"},
                      {"ui_settings.json", "(top)", "missing"},
                  });
}

TEST(ContentCheck, WarningsAreListedButDoNotFail) {
    // The good fixture holds a file that is not content, on purpose.
    std::ostringstream out;
    // Exit code 0 despite the warning: only errors make the command fail.
    EXPECT_EQ(CheckContentMain("tests/data/content_good", out), 0);
    EXPECT_NE(
        out.str().find(
            "tests/data/content_good/README.txt:1:1: warning: (top): not a .json file; ignored\n"),
        std::string::npos)
        << out.str();
    // The colons on both sides match the severity field of a printed line, so the plain word
    // "error" inside a message would not count.
    EXPECT_EQ(out.str().find(": error: "), std::string::npos) << out.str();
}

// Gives a test its own writable copy of the good fixture. As that copy starts without errors, an
// error found later comes from what the test wrote.
class TempContent : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests that run side by side do not share a
        // folder.
        _dir = std::filesystem::temp_directory_path() /
               ("wordchat_content_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left the folder behind. Without this the copy would
        // throw, since by default it refuses to replace existing files.
        std::filesystem::remove_all(_dir);
        std::filesystem::copy("tests/data/content_good", _dir,
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    // Creates or replaces one file of the copy. A failed ASSERT leaves just this helper: the
    // failure is recorded, but the calling test goes on.
    void Write(const std::string& relative, const std::string& text) {
        std::string error;
        ASSERT_TRUE(Engine::WriteTextFileAtomic((_dir / relative).string(), text, error)) << error;
    }
    std::filesystem::path _dir;
};

TEST_F(TempContent, IdsThatDifferOnlyInCaseCollide) {
    // The fixture already has results/plain.json. The test needs a file system that tells the two
    // names apart; on one that ignores case this would overwrite the file and leave no clash.
    Write("results/Plain.json", "{}");
    auto errors = Errors(Check(_dir.string()));
    // One error for the pair, not one for each file.
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].file, (_dir / "results/plain.json").string());
    EXPECT_NE(errors[0].message.find("only in case"), std::string::npos);
}

// The replies are chosen so that a case shows just its own fault. In "so ice cream" the Gap stands
// for the first word and the chain for two, which adds up to 3, so only the chain's place is
// wrong. In the last case "ice+cream" is one column but counts as 2 words, one short of the
// reply's 3.
TEST_F(TempContent, AuthoringLimitsOfSingleCellsAndChains) {
    // A table of small conversations, each with one fault.
    struct Case {
        const char* puzzle;  // the entries of "message"
        const char* reply;
        const char* path;
        const char* says;
        // Counts the errors in the whole folder, while path and says describe one of them. A fault
        // that also breaks a second rule sets it higher.
        std::size_t errors = 1;
    } cases[] = {
        {R"({"Type":"SelectEmoji","_finalWord":"___pick","emojies":["emoji:🍎"]})", "x",
         "_messages[0].message[0]._finalWord", "has 3 row break(s)"},
        {R"({"Type":"SelectEmoji","_finalWord":"__","emojies":["emoji:🍎"]})", "x",
         "_messages[0].message[0]._finalWord", "needs at least one character other than '_'"},
        {R"({"Type":"SelectEmoji","_finalWord":"pick"})", "x", "_messages[0].message[0].emojies",
         "at least one emoji"},
        // No column reveals no word either.
        {R"({"Type":"Chain","_finalWord":"a","chain":[]})", "", "_messages[0].message[0].chain",
         "needs at least one column", 2},
        {R"({"Type":"Default","_finalWord":"___"})", "x", "_messages[0].message[0]._finalWord",
         "needs at least one letter"},
        // Its tile would show nothing to match.
        {R"({"Type":"Reverse","_finalWord":"c a"})", "x", "_messages[0].message[0]._finalWord",
         "letter ' ' of 'C A' is not in alphabet 'alphabets/abc'; the Reverse puzzle's tile for it "
         "would be blank"},
        {R"({"Type":"Gap"},{"Type":"Chain","_finalWord":"ice cream","chain":[{"Rows":["emoji:🍦"]},{"Rows":["emoji:🍨"]}]})",
         "so ice cream", "_messages[0].message[1].Type", "it must come first in its message"},
        {R"({"Type":"Chain","_finalWord":"ice+cream","chain":[{"Rows":["emoji:🍦"]}]})",
         "ice cream cake", "_messages[0].finalMessage",
         "the puzzles reveal 2 word(s) but the reply 'ice cream cake' has 3"},
    };
    for (const auto& c : cases) {
        // Replaces the same file for each case, so faults do not pile up. Reply and puzzle are
        // pasted into the JSON as they are: a quote in the reply would need escaping, and puzzle
        // may hold several entries with commas between them.
        Write("conversations/one.json",
              std::string(R"({"avatar":"emoji:🐱","resultMessage":"results/plain",)") +
                  R"("_levelsDictinary":"alphabets/abc","_messages":[{"finalMessage":")" + c.reply +
                  R"(","message":[)" + c.puzzle + "]}]}");
        auto errors = Errors(Check(_dir.string()));
        EXPECT_EQ(errors.size(), c.errors) << c.puzzle << "\n" << Describe(errors);
        // The count alone could be right with the wrong error, so one of them must also match in
        // file, path and text.
        bool found = false;
        for (const auto& e : errors) {
            found = found || (e.file == (_dir / "conversations/one.json").string() &&
                              e.path == c.path && e.message.find(c.says) != std::string::npos);
        }
        EXPECT_TRUE(found) << c.puzzle << "\n" << Describe(errors);
    }
}

// A letter the alphabet lacks (a hyphen between two words, say) builds its
// cell without a hint; the game plays on, so the author gets a warning.
TEST_F(TempContent, ALetterMissingFromTheAlphabetIsAWarning) {
    // The hyphen has no entry in the alphabet. A Reverse puzzle makes that an error, as its tile
    // would be blank; here the cell just goes without a hint. The message shows the word in
    // capitals although the file has it in small letters.
    Write(
        "conversations/one.json",
        R"({"avatar":"emoji:🐱","resultMessage":"results/plain","_levelsDictinary":"alphabets/abc",)"
        R"("_messages":[{"finalMessage":"cab-bat","message":[{"_finalWord":"cab-bat"}]}]})");
    // This file gives a warning of its own, which would spoil the count of exactly one problem
    // below.
    std::filesystem::remove(_dir / "README.txt");
    bool ok = false;
    auto problems = Check(_dir.string(), &ok);
    // The load must still succeed, or the game could not play this conversation.
    EXPECT_TRUE(ok) << Describe(problems);
    ASSERT_EQ(problems.size(), 1u) << Describe(problems);
    EXPECT_EQ(problems[0].severity, ProblemSeverity::Warning);
    EXPECT_EQ(problems[0].path, "_messages[0].message[0]._finalWord");
    EXPECT_NE(
        problems[0].message.find(
            "letter '-' of 'CAB-BAT' is not in alphabet 'alphabets/abc'; its cell shows no hint"),
        std::string::npos);
}

// The checks an author gets from `wordchat check-content`: hints that read as
// their letter, emoji the font can draw, rows that fit, right answers that
// can be told apart.
TEST_F(TempContent, AuthorChecksFindWhatAPlayerWouldTripOn) {
    // The columns are the emoji, its name and its keywords, parted by tabs, with '|' between
    // keywords. The cherry blossom has words starting with C, B and F but none with A, which makes
    // it a poor hint for A below. The emojis 🐞 and 🦖 are left out on purpose.
    Write("names.tsv",
          "# test names\n🍎\tred apple\tapple|fruit\n🐜\tant\tant\n🍌\tbanana\tbanana\n"
          "🐻\tbear\tbear\n🐱\tcat face\tcat\n🥕\tcarrot\tcarrot\n🐶\tdog face\tdog\n"
          "🦆\tduck\tduck\n🐯\ttiger face\ttiger\n🌸\tcherry blossom\tblossom|flower\n");
    // Plants the faults in the hints: 🌸 under A, 🐞 without a name under C, and 🍌 under both B and
    // D. The word "banana" fits B, so just its place under D is reported.
    Write(
        "alphabets/abc.json",
        R"({"_alphabet":[{"letter":"A","emoji":["emoji:🍎","emoji:🐜","emoji:🌸"]},{"letter":"B","emoji":["emoji:🍌","emoji:🐻"]},)"
        R"({"letter":"C","emoji":["emoji:🐱","emoji:🥕","emoji:🐞"]},{"letter":"D","emoji":["emoji:🐶","emoji:🍌"]},)"
        R"({"letter":"T","emoji":["emoji:🐯"]}]})");
    // The first message repeats an emoji in a chain column, and it is also the one the font stub
    // refuses. The second has a word of 10 letters without a row break, and a choice where entry 2
    // looks the same as the right entry 0.
    Write(
        "conversations/one.json",
        R"({"avatar":"emoji:🐱","resultMessage":"results/plain","_levelsDictinary":"alphabets/abc","_messages":[)"
        R"({"finalMessage":"x","message":[{"Type":"Chain","_finalWord":"x","chain":[{"Rows":["emoji:🦖","emoji:🦖"]}]}]},)"
        R"({"finalMessage":"abcdabcdab cat","message":[{"_finalWord":"abcdabcdab"},)"
        R"({"Type":"SelectEmoji","_finalWord":"cat","emojies":["emoji:🐱","emoji:🐶","emoji:🐱"],"RightEmoji":0}]}]})");
    std::filesystem::remove(_dir / "README.txt");
    EmojiNames names;
    std::string error;
    ASSERT_TRUE(names.Load((_dir / "names.tsv").string(), error)) << error;
    // Deleted once it is loaded, because in the content folder it would be warned about as a file
    // that is not .json.
    std::filesystem::remove(_dir / "names.tsv");
    CheckOptions options;
    // The options hold a pointer, so names has to live until the load is done.
    options.names = &names;
    // Stands in for the real font and refuses a single emoji, so the outcome does not depend on
    // which emojis the shipped font has.
    options.canDraw = [](std::string_view emoji) { return emoji != "🦖"; };
    // One less than the 10 letters of "abcdabcdab", so the word is just over the limit.
    options.maxRowLetters = 9;
    Engine::AssetStore assets;
    ContentSet content;
    std::vector<ContentProblem> problems;
    // The result is not checked here, as errors are expected; the test reads the problems instead.
    LoadCheckedContent(_dir.string(), content, problems, assets, options);

    struct Case {
        ProblemSeverity severity;
        const char* file;
        const char* path;
        const char* says;
    };
    // The same slip can differ in weight: a second copy of the right emoji is an error in a
    // SelectEmoji puzzle but a warning in a chain column. The repeated 🦖 gets its font warning
    // once, at Rows[0]. The entries for three.json come from the untouched fixture file: its word
    // 'BAD' is drawn with the hints changed above, so a fault in an alphabet shows up in
    // conversations that use it.
    const Case cases[] = {
        {ProblemSeverity::Warning, "alphabets/abc.json", "_alphabet[0].emoji[2]",
         "emoji:🌸 is \"cherry blossom\"; no word of it starts with A; pick another emoji"},
        {ProblemSeverity::Warning, "alphabets/abc.json", "_alphabet[3].emoji[1]",
         "emoji:🍌 is also a hint of 'B'"},
        {ProblemSeverity::Warning, "alphabets/abc.json", "_alphabet[3].emoji[1]",
         "emoji:🍌 is \"banana\"; no word of it starts with D"},
        {ProblemSeverity::Warning, "alphabets/abc.json", "_alphabet[2].emoji[2]",
         "emoji:🐞 has no English name"},
        {ProblemSeverity::Error, "conversations/one.json", "_messages[1].message[0]._finalWord",
         "has a row of 10 letters; more than 9"},
        {ProblemSeverity::Error, "conversations/one.json", "_messages[1].message[1].emojies[2]",
         "the right emoji again, but only entry 0 counts as right"},
        {ProblemSeverity::Warning, "conversations/one.json",
         "_messages[0].message[0].chain[0].Rows[1]", "the column's right emoji (its first) again"},
        {ProblemSeverity::Warning, "conversations/one.json",
         "_messages[0].message[0].chain[0].Rows[0]", "emoji:🦖 is not in the shipped emoji font"},
        // Hints that read as another letter of the word they are drawn in.
        {ProblemSeverity::Warning, "conversations/one.json", "_messages[1].message[0]._finalWord",
         "emoji:🌸, a hint of A, reads as \"cherry blossom\" too, and C is also in 'ABCDABCDAB'"},
        {ProblemSeverity::Warning, "conversations/one.json", "_messages[1].message[0]._finalWord",
         "emoji:🍌, a hint of D, reads as \"banana\" too, and B is also in 'ABCDABCDAB'"},
        {ProblemSeverity::Warning, "conversations/three.json", "_messages[0].message[0]._finalWord",
         "emoji:🌸, a hint of A, reads as \"cherry blossom\" too, and B is also in 'BAD'"},
        {ProblemSeverity::Warning, "conversations/three.json", "_messages[0].message[0]._finalWord",
         "emoji:🍌, a hint of D, reads as \"banana\" too, and B is also in 'BAD'"},
    };
    for (const Case& c : cases) {
        int found = 0;
        for (const ContentProblem& p : problems) {
            // Adds 1 for a problem that matches in all four fields. Several cases share a path, so
            // the text has to tell them apart.
            found += p.severity == c.severity && p.file == (_dir / c.file).string() &&
                     p.path == c.path && p.message.find(c.says) != std::string::npos;
        }
        EXPECT_EQ(found, 1) << c.path << ": " << c.says << "\n" << Describe(problems);
    }
    // With each case found once, equal totals mean that no problem is left over. A new check that
    // fires on this content needs its own entry in the list.
    EXPECT_EQ(problems.size(), std::size(cases)) << Describe(problems);
}

TEST(CheckContentMain, PrintsFileColonPathColonMessageAndExitsOneOnErrors) {
    std::ostringstream out;
    // Exit code 1 is what a script sees when the content has errors.
    EXPECT_EQ(CheckContentMain("tests/data/content_empty_table", out), 1);
    // Compares the whole output, so the order of the lines counts and a summary line would fail.
    // The numbers after the file name are line and column; a missing file gets 1:1.
    EXPECT_EQ(out.str(),
              "tests/data/content_empty_table/level_table.json:1:12: error: _level: the level "
              "table is empty; it needs at least one conversation\n"
              "tests/data/content_empty_table/ui_settings.json:1:1: error: (top): missing; the "
              "board animation and the reply line read their settings from it\n");
    std::ostringstream shipped;
    EXPECT_EQ(CheckContentMain("assets/content", shipped), 0);
    // Without problems the command prints nothing at all, not even a success message.
    EXPECT_EQ(shipped.str(), "");
}

}  // namespace
