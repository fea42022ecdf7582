/*
 * Looks up letters in an AlphabetDictionary by index and at random, and checks both the sprite
 * returned and the error logged when there is none. The fixture fills one dictionary with letters
 * of three, one and no sprites plus a repeated letter, and the tests compare the returned pointers
 * with those the asset store handed out. A LogCapture stands before the lookups in the tests that
 * read the log, since it must be open when they run.
 */
#include "src/content/AlphabetDictionary.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

using Engine::LogLevel;

class AlphabetTest : public testing::Test {
protected:
    void SetUp() override {
        _cat = _assets.GetSprite("emoji:🐱");
        _carrot = _assets.GetSprite("emoji:🥕");
        _cherry = _assets.GetSprite("emoji:🍒");
        _apple = _assets.GetSprite("emoji:🍎");
        // C has three sprites so that a wrong index or a pick that skips one shows up. Q has an
        // entry but no sprites, which must be told apart from a letter with no entry.
        _alphabet.AddLetter(u'C', {_cat, _carrot, _cherry});
        _alphabet.AddLetter(u'A', {_apple});
        _alphabet.AddLetter(u'Q', {});
        _alphabet.AddLetter(u'C', {_apple});  // a second C is never reached
    }

    // Declared before _alphabet, so it is destroyed after it.
    Engine::AssetStore _assets;
    AlphabetDictionary _alphabet;
    const Engine::Sprite* _cat = nullptr;
    const Engine::Sprite* _carrot = nullptr;
    const Engine::Sprite* _cherry = nullptr;
    const Engine::Sprite* _apple = nullptr;
};

TEST_F(AlphabetTest, IndexedLookupUsesTheFirstEntryOfTheLetter) {
    struct Case {
        char16_t letter;
        int n;
        const Engine::Sprite* expected;
    } cases[] = {
        {u'C', 0, _cat},
        {u'C', 2, _cherry},
        {u'A', 0, _apple},
    };
    Engine::LogCapture log;
    // Index 0 of C tells the two C entries apart: the first gives _cat, the second would give
    // _apple.
    for (const auto& c : cases) EXPECT_EQ(_alphabet.GetSprite(c.letter, c.n), c.expected);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AlphabetTest, MissingLetterLogsWithTheDictionaryAsContext) {
    Engine::LogCapture log;
    EXPECT_EQ(_alphabet.GetSprite(u'c'), nullptr) << "letters match exactly, case included";
    EXPECT_EQ(_alphabet.GetSprite(u'Z', 0), nullptr);
    // One message per lookup, with or without an index.
    ASSERT_EQ(log.Count("no such letter in Alphabet"), 2);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].context, &_alphabet);
}

TEST_F(AlphabetTest, LetterWithoutSpritesLogsAndGivesNone) {
    Engine::LogCapture log;
    EXPECT_EQ(_alphabet.GetSprite(u'Q'), nullptr);
    EXPECT_EQ(_alphabet.GetSprite(u'Q', 0), nullptr);
    EXPECT_EQ(log.Count("No emoji assigned to letter 'Q' in dictionary"), 2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "No emoji assigned to letter 'Q' in dictionary"));
}

TEST_F(AlphabetTest, RandomPickCoversEveryEmojiOfTheLetter) {
    Engine::Random::Seed(7);
    std::set<const Engine::Sprite*> seen;
    // With three sprites, the chance that 200 even draws miss a given one is (2/3)^200, about 1 in
    // 10^35. An _apple in the set would mean that the second C was used.
    for (int i = 0; i < 200; ++i) seen.insert(_alphabet.GetSprite(u'C'));
    EXPECT_EQ(seen, (std::set<const Engine::Sprite*>{_cat, _carrot, _cherry}));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(_alphabet.GetSprite(u'A', -1), _apple);
}

TEST_F(AlphabetTest, IndexOutsideTheSpritesIsAnError) {
    Engine::LogCapture log;
    // C's indexes run from 0 to 2, so 3 is the first past the end. The negative case is -2 because
    // GetSprite accepts -1 as a request for a pick.
    EXPECT_EQ(_alphabet.FindLetter(u'C')->Emoji(3), nullptr);
    EXPECT_EQ(_alphabet.FindLetter(u'C')->Emoji(-2), nullptr);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "out of range"), 2);
}

TEST(Alphabet, NewAlphabetIsEmptyAnimals) {
    AlphabetDictionary alphabet;
    EXPECT_TRUE(alphabet.Alphabet().empty());
    EXPECT_EQ(alphabet.LevelCategory(), LevelCategories::animals);
}

}  // namespace
