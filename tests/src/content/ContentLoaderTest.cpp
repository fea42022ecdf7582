/*
 * Loads whole content folders and checks both what the loader builds and what it reports. One
 * fixture loads the good sample folder unchanged, and its tests read records back through lookups
 * by id, comparing pointers to see that references and sprites were resolved. The other copies
 * that folder to a temporary one, overwrites a file per case, loads again and searches the printed
 * problems for the expected path and message. The sample and shipped folders are relative paths,
 * so the tests have to run from the directory that holds `tests` and `assets`.
 */
#include "src/content/ContentLoader.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/ImageSize.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using MessageType = LevelsData::MessageType;

// Ends each problem with a newline, the last one too; tests below cut a single problem out of the
// text by searching for that newline. An empty list gives an empty string.
std::string Describe(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += FormatProblem(p) + "\n";
    return out;
}

// gtest builds a new fixture object for each test, so the folder is loaded again every time and no
// records are shared between tests.
class GoodContent : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to read
        // records from a load that failed.
        ASSERT_TRUE(LoadContent("tests/data/content_good", _content, _problems, _assets))
            << Describe(_problems);
        // The sample folder may raise warnings, but any other severity fails the test even when
        // the load itself succeeded.
        for (const auto& p : _problems)
            EXPECT_EQ(p.severity, ProblemSeverity::Warning) << FormatProblem(p);
    }
    const Engine::Sprite* Sprite(const char* name) { return _assets.FindSprite(name); }

    // Members are destroyed in reverse order, so the content goes before the store; its records
    // hold plain pointers to sprites.
    Engine::AssetStore _assets;
    ContentSet _content;
    std::vector<ContentProblem> _problems;
};

TEST_F(GoodContent, MissingFieldsKeepTheirDefaults) {
    const LevelsData* one = _content.FindLevels("conversations/one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->nickName, u"DAD");
    EXPECT_EQ(one->EmojiesDictionary, nullptr);
    ASSERT_EQ(one->MessageCount(), 1);
    const auto& m = *one->GetMessage(0);
    EXPECT_EQ(m.answer, u"");
    EXPECT_TRUE(m.answers.empty());
    EXPECT_EQ(m.answerPicture, nullptr);
    ASSERT_EQ(m.message.size(), 1u);
    EXPECT_EQ(m.message[0].Type, MessageType::Default);
    // The default is true, so an absent flag has to be told apart from a given false; the
    // SelectEmoji puzzle of the next test covers false.
    EXPECT_TRUE(m.message[0].Randomize);
    EXPECT_EQ(m.message[0].RightEmoji, 0);
    EXPECT_EQ(m.message[0].finalWord(), u"CAT");
    EXPECT_EQ(m.message[0].setUpWord(), u"");

    const ResultMessageData* plain = _content.FindResult("results/plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->stiker, Stickers::Wink);
    EXPECT_EQ(plain->winMessage, u"");

    const UISettings* settings = _content.Settings();
    ASSERT_NE(settings, nullptr);
    // Exact comparison works for these floats because -200 and 0.5 both have exact binary forms.
    EXPECT_EQ(settings->PuzzleActivateAnimationSettings.VerticalOffset, -200.0f);
    EXPECT_FALSE(settings->PuzzleActivateAnimationSettings.ScaleCurve.has_value());
    EXPECT_EQ(settings->TextFieldSettings.FillTimePerSymbol, 0.5f);
}

TEST_F(GoodContent, FieldsEnumsSpritesAndReferences) {
    const LevelsData* two = _content.FindLevels("conversations/two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Id(), "conversations/two");
    EXPECT_EQ(two->nickName, u"Tia");
    EXPECT_EQ(two->avatar, Sprite("emoji:👧"));
    // The comparison above would also hold if both sides were null, so this rules out a sprite
    // that was simply not found.
    ASSERT_NE(two->avatar, nullptr);
    // References are checked by address: the conversation has to point at the very record the
    // lookup returns, not at a copy with equal fields.
    EXPECT_EQ(two->resultMessage, _content.FindResult("results/heart"));
    EXPECT_EQ(two->resultMessage->stiker, Stickers::Heart);
    EXPECT_EQ(two->resultMessage->winMessage, u"Bye!");
    EXPECT_EQ(two->LevelsDictinary(), _content.FindAlphabet("alphabets/abc"));
    EXPECT_EQ(two->EmojiesDictionary, _content.FindEmojiSet("emoji_sets/faces"));

    const auto& m0 = *two->GetMessage(0);
    EXPECT_EQ(m0.answer, u"Which one?");
    // The empty second answer must stay in the list, so two entries are expected, and the markup
    // with its quotes comes through as text.
    EXPECT_EQ(m0.answers, (std::vector<std::u16string>{u"Quick <link=\"2\">~</link>", u""}));
    EXPECT_EQ(m0.answerPicture, Sprite("emoji:🖼️"));
    EXPECT_EQ(m0.GetFinalMesageWord(1), u"me");
    const auto& select = m0.message[0];
    EXPECT_EQ(select.Type, MessageType::SelectEmoji);
    EXPECT_EQ(select.RightEmoji, 1);
    EXPECT_FALSE(select.Randomize);
    EXPECT_EQ(select.emojies, (std::vector<const Engine::Sprite*>{
                                  Sprite("emoji:🍎"), Sprite("emoji:🍌"), Sprite("emoji:🐱")}));
    EXPECT_EQ(m0.message[1].Type, MessageType::Gap);

    const auto& chain = two->GetMessage(1)->message[0];
    EXPECT_EQ(chain.Type, MessageType::Chain);
    EXPECT_EQ(chain.finalWord(), u"ICE+CREAM CAKE");
    // Fatal, because the next check indexes the second link.
    ASSERT_EQ(chain.chain.size(), 2u);
    EXPECT_EQ(chain.chain[1].Rows,
              (std::vector<const Engine::Sprite*>{Sprite("emoji:🍰"), Sprite("emoji:🚗")}));

    const AlphabetDictionary* abc = two->LevelsDictinary();
    EXPECT_EQ(abc->LevelCategory(), LevelCategories::camping);
    ASSERT_EQ(abc->Alphabet().size(), 5u);
    EXPECT_EQ(abc->GetSprite(u'C', 0), Sprite("emoji:🐱"));
    EXPECT_EQ(abc->GetSprite(u'T', 0), Sprite("emoji:🐯"));

    const auto* faces = _content.FindEmojiSet("emoji_sets/faces");
    // A member gives its zero-based position. The cat sprite is known to the store, as the
    // alphabet uses it for C, but it is not in this set and so gives -1.
    EXPECT_EQ(faces->IndexOf(Sprite("emoji:😍")), 2);
    EXPECT_EQ(faces->IndexOf(Sprite("emoji:🐱")), -1);

    const LevelsData* three = _content.FindLevels("conversations/three");
    EXPECT_EQ(three->GetMessage(0)->message[0].Type, MessageType::Reverse);
    EXPECT_EQ(three->GetMessage(0)->message[0].setUpWord(), u"_A");
    EXPECT_EQ(three->GetMessage(2)->message[1].Type, MessageType::FinalEmoji);
}

TEST_F(GoodContent, TableOrderAndInstanceLookup) {
    const LevelTable& table = _content.Table();
    ASSERT_EQ(table.Count(), 3);
    // Sorted by name, `three` would come before `two`, so this order can only pass if the table's
    // own order is kept.
    const char* order[] = {"conversations/one", "conversations/two", "conversations/three"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(table.GetLevel(i)->levelData, nullptr);
        EXPECT_EQ(table.GetLevel(i)->levelData->Id(), order[i]);
        const LevelsData* levels = table.GetLevel(i)->levelData;
        // Round trip: the id a record reports must lead back to the same record.
        EXPECT_EQ(_content.FindLevelsByInstanceID(levels->InstanceID()), levels);
    }
    // Ids that belong to no conversation, zero included, give null and not some fallback record.
    EXPECT_EQ(_content.FindLevelsByInstanceID(0), nullptr);
    EXPECT_EQ(_content.FindLevelsByInstanceID(12345), nullptr);
    EXPECT_EQ(_content.FileOf("conversations/one"),
              "tests/data/content_good/conversations/one.json");
}

TEST(ContentLoader, ShippedSettingsCarryACurve) {
    Engine::AssetStore assets;
    ContentSet content;
    std::vector<ContentProblem> problems;
    ASSERT_TRUE(LoadContent("assets/content", content, problems, assets)) << Describe(problems);
    const auto& animation = content.Settings()->PuzzleActivateAnimationSettings;
    // Fatal, since dereferencing an empty optional in the next lines would be undefined behaviour.
    ASSERT_TRUE(animation.ScaleCurve.has_value());
    EXPECT_EQ(animation.ScaleCurve->Keys().size(), 2u);
    EXPECT_FLOAT_EQ(animation.ScaleCurve->Evaluate(1), 1.0f);
    EXPECT_GT(animation.Time, 0.0f);
}

TEST(ContentLoader, MissingFolderIsOneError) {
    ContentSet content;
    std::vector<ContentProblem> problems;
    // The asset store is left out here, so this also uses the form of the call without one.
    EXPECT_FALSE(LoadContent("tests/data/no_such_content", content, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "tests/data/no_such_content");
    EXPECT_EQ(problems[0].path, "(top)");
}

// A copy of content_good with one file replaced per case.
class EditedContent : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders.
        _dir = std::filesystem::temp_directory_path() /
               ("wordchat-content-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left under the same name; without an overwrite
        // option the copy below throws on a file that already exists.
        std::filesystem::remove_all(_dir);
        std::filesystem::copy("tests/data/content_good", _dir,
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    void Put(const std::string& relative, const std::string& text) {
        // Binary mode keeps bytes such as NUL as they are, and the temporary stream closes at the
        // end of the statement, so the text is on disk before the next Load. The parent folder
        // must already exist.
        std::ofstream(_dir / relative, std::ios::binary | std::ios::trunc) << text;
    }
    // The problems of loading the folder as it is now.
    std::vector<ContentProblem> Load() {
        // The list starts empty on each call, while `_content` and `_assets` are reused from load
        // to load. The result of LoadContent is dropped because callers judge by the problems.
        std::vector<ContentProblem> problems;
        LoadContent(_dir.string(), _content, problems, _assets);
        return problems;
    }

    std::filesystem::path _dir;
    Engine::AssetStore _assets;
    ContentSet _content;
};

// Settings past these would stall the board for minutes or never type the
// reply; the loader says which value and what range it must keep to.
TEST_F(EditedContent, SettingsOutsideTheirRangesAreErrors) {
    struct Case {
        const char* settings;
        const char* path;  // "" when the settings are fine
        const char* message;
    };
    // 1e39 is valid JSON but larger than the biggest float, about 3.4e38, and the message must
    // still print it as 1e+39. The last case puts values exactly on their limits (0, 10, 5000 and
    // 0.001) and expects no error, so those ends of the ranges are inclusive.
    const Case cases[] = {
        {R"({"PuzzleActivateAnimationSettings":{"Time":1e39}})",
         "PuzzleActivateAnimationSettings.Time", "must be from 0 to 10 seconds, found 1e+39"},
        {R"({"PuzzleActivateAnimationSettings":{"Time":11}})",
         "PuzzleActivateAnimationSettings.Time", "found 11"},
        {R"({"PuzzleActivateAnimationSettings":{"DelayNext":-1}})",
         "PuzzleActivateAnimationSettings.DelayNext", "must be from 0 to 10 seconds, found -1"},
        {R"({"PuzzleActivateAnimationSettings":{"FadeTime":-0.5}})",
         "PuzzleActivateAnimationSettings.FadeTime", "found -0.5"},
        {R"({"PuzzleActivateAnimationSettings":{"VerticalOffset":-1e6}})",
         "PuzzleActivateAnimationSettings.VerticalOffset", "must be from -5000 to 5000"},
        {R"({"TextFieldSettings":{"FillTimePerSymbol":0}})", "TextFieldSettings.FillTimePerSymbol",
         "must be from 0.001 to 5 seconds, found 0"},
        {R"({"TextFieldSettings":{"FillTimePerSymbol":-2}})", "TextFieldSettings.FillTimePerSymbol",
         "found -2"},
        {R"({"PuzzleActivateAnimationSettings":{"ScaleCurve":[{"time":0,"value":1e39}]}})",
         "PuzzleActivateAnimationSettings.ScaleCurve[0].value", "too large a number, found 1e+39"},
        {R"({"PuzzleActivateAnimationSettings":{"ScaleCurve":[{"time":0,"value":0},{"time":1,"value":400}]}})",
         "PuzzleActivateAnimationSettings.ScaleCurve[1].value",
         "must be from -10 to 10, found 400"},
        {R"({"PuzzleActivateAnimationSettings":{"ScaleCurve":[{"time":-3,"value":0}]}})",
         "PuzzleActivateAnimationSettings.ScaleCurve[0].time", "must be from 0 to 1, found -3"},
        {R"({"PuzzleActivateAnimationSettings":{"ScaleCurve":[{"time":0,"value":0,"outTangent":1e6}]}})",
         "PuzzleActivateAnimationSettings.ScaleCurve[0].outTangent",
         "must be from -100 to 100, found 1e+06"},
        {R"({"PuzzleActivateAnimationSettings":{"Time":0,"DelayNext":10,"FadeTime":0,"VerticalOffset":5000},)"
         R"("TextFieldSettings":{"FillTimePerSymbol":0.001}})",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Each case replaces the whole settings file, so nothing of the previous case remains and
        // the folder needs no new copy.
        Put("ui_settings.json", c.settings);
        const std::vector<ContentProblem> problems = Load();
        if (!*c.path) {
            EXPECT_FALSE(HasErrors(problems)) << Describe(problems);
            continue;
        }
        ASSERT_TRUE(HasErrors(problems));
        // The colons on both sides make the whole path match, so an error on a longer path that
        // merely ends or begins the same way does not count.
        const std::string expected = ": error: " + std::string(c.path) + ": ";
        const std::string text = Describe(problems);
        const std::size_t at = text.find(expected);
        ASSERT_NE(at, std::string::npos) << text;
        // Only the rest of that one line is searched, so the message has to belong to the problem
        // with the expected path.
        EXPECT_NE(text.substr(at, text.find('\n', at) - at).find(c.message), std::string::npos)
            << text;
    }
}

// A file the JSON parser would read only in part, or that costs far more to
// reject than it holds, is refused by name with a short reason.
TEST_F(EditedContent, FilesThatCannotBeReadWholeAreErrors) {
    struct Case {
        std::string text;
        const char* message;
    };
    // The NUL is appended as a char because a literal would be cut there; the 18 characters before
    // it form a complete object, which puts it in column 19. The second text is 5 MiB plus 15
    // bytes, over the limit of 4194304. The last two, of about 3 and 2 million bytes, stay under
    // that limit, so they must be refused for their nesting and their open string instead.
    const Case cases[] = {
        {std::string("{\"nickName\":\"Mum\"}") + '\0' + "{\"nickName\":2}",
         "three.json:1:19: error: (top): not valid JSON: a NUL byte"},
        {"{\"nickName\":\"" + std::string(5 * 1024 * 1024, 'a') + "\"}",
         "bytes, more than the 4194304"},
        {std::string(3000000, '['), "nested deeper than 64"},
        {"{\"nickName\":\"" + std::string(2000000, 'b'),
         "three.json:1:13: error: (top): not valid JSON: a string that is never closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Put("conversations/three.json", c.text);
        const std::vector<ContentProblem> problems = Load();
        const std::string text = Describe(problems);
        EXPECT_NE(text.find("conversations/three.json:1:"), std::string::npos)
            << text.substr(0, 1000);
        EXPECT_NE(text.find(c.message), std::string::npos) << text.substr(0, 1000);
        // Keeps the report short: a message that quoted the megabytes of input would fail here.
        EXPECT_LT(text.size(), 2000u);
    }
}

// Content within the file size limit can still ask for more than the game
// can show: a text far past any bubble, a picture declaring 16000 pixels a
// side. Both are errors that name the file, the field and the limit.
TEST_F(EditedContent, TextsAndPicturesTheGameCannotShowAreErrors) {
    // A PNG header, no pixels: all the loader needs to judge it.
    auto png = [](std::uint32_t w, std::uint32_t h) {
        // The length 16 is given because the literal holds NUL bytes and would otherwise end at
        // the first of them.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // PNG stores sizes with the highest byte first: 16000 is 0x3E80 and becomes 00 00 3E 80.
        for (std::uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift);
        return bytes + std::string(13, '\0');
    };
    // Put does not create folders, so this has to come before the pictures are written.
    std::filesystem::create_directories(_dir / "pictures");
    Put("pictures/huge.png", png(16000, 16000));
    // One side is exactly at the limit, which must still be accepted.
    Put("pictures/fine.png", png(Engine::kMaxImageSide, 90));
    // Makes `image:pictures/...` names resolve inside the temporary copy, where the two pictures
    // were just written.
    _assets.SetAssetRoot(_dir.string());
    const std::string tooLong(kMaxContentTextUnits + 1, 'a');
    const std::string longest(kMaxContentTextUnits, 'a');
    struct Case {
        std::string conversation;
        const char* path;  // "" when it loads
        const char* message;
    };
    const Case cases[] = {
        {R"({"avatar":"image:pictures/huge.png"})", "avatar",
         "pictures/huge.png: the picture is 16000x16000 pixels, more than the 2048"},
        {R"({"nickName":")" + tooLong + R"("})", "nickName",
         "a text of 1001 characters, more than the 1000 the game can show"},
        {R"({"_messages":[{"answers":["hi",")" + tooLong + R"("]}]})", "_messages[0].answers[1]",
         "a text of 1001 characters"},
        {R"({"avatar":"image:pictures/fine.png","nickName":")" + longest + R"("})", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Put("conversations/three.json", c.conversation);
        const std::string text = Describe(Load());
        if (!*c.path) {
            // Stricter than the settings test: the file may not appear in the report at all, not
            // even with a warning.
            EXPECT_EQ(text.find("conversations/three.json"), std::string::npos) << text;
            continue;
        }
        const std::string expected = ": error: " + std::string(c.path) + ": ";
        // The search starts at the first problem of this conversation, so the same field reported
        // earlier for another file is not taken for it. If the file is not mentioned, the inner
        // search gives npos, the outer one does too, and the assertion below fails.
        const std::size_t at = text.find(expected, text.find("conversations/three.json:"));
        ASSERT_NE(at, std::string::npos) << text.substr(0, 1000);
        EXPECT_NE(text.substr(at, text.find('\n', at) - at).find(c.message), std::string::npos)
            << text.substr(0, 1000);
    }
}

}  // namespace
