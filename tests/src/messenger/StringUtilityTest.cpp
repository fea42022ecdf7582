// The bubble word wrap: the worked table, the early returns, line breaks,
// tags and the default separator list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/messenger/StringUtility.h"

namespace {

const std::vector<char16_t> kSpace{u' '};

TEST(StringUtilityTest, WrapsAsTheWorkedTableShows) {
    struct Case {
        std::u16string text;
        int width;
        std::u16string wrapped;
    };
    const Case cases[] = {
        {u"hello world again", 10, u"hello \nworld \nagain"},
        {u"one two", 3, u"one \ntwo"},
        // A piece too long for any line still starts on a new one.
        {u"abcdefghijkl xy", 5, u"\nabcdefghijkl \nxy"},
        {u"hi  there friend", 6, u"hi  \nthere \nfriend"},
        // A tag is one unit and never breaks, also as the line's first piece.
        {u"<link=\"0\">~</link> is great fun", 8, u" <link=\"0\">~</link> is \ngreat \nfun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(StringUtility::WordWrap(c.text, c.width, &kSpace), c.wrapped);
    }
}

TEST(StringUtilityTest, ReturnsTheTextUnchangedWhenThereIsNothingToWrap) {
    EXPECT_EQ(StringUtility::WordWrap(u"hello world", 0, &kSpace), u"hello world");
    EXPECT_EQ(StringUtility::WordWrap(u"", 4, &kSpace), u"");
    // Exactly `width` units: unchanged, line breaks and all.
    EXPECT_EQ(StringUtility::WordWrap(u"ab cd", 5, &kSpace), u"ab cd");
    EXPECT_EQ(StringUtility::WordWrap(u"a\r\nb", 4, &kSpace), u"a\r\nb");
}

TEST(StringUtilityTest, CountsSixteenBitUnits) {
    // The emoji is two units: "ab 😀" is 5 units, over a width of 4.
    EXPECT_EQ(StringUtility::WordWrap(u"ab \U0001F600", 4, &kSpace), u"ab \n\U0001F600");
    EXPECT_EQ(StringUtility::WordWrap(u"ab \U0001F600", 5, &kSpace), u"ab \U0001F600");
}

TEST(StringUtilityTest, KeepsLinesAndStartsTheCounterAgainOnEach) {
    // LF, CR and CR LF all end a line and come out as LF; a break at the
    // very end adds no line.
    EXPECT_EQ(StringUtility::WordWrap(u"aaa bbb\r\nccc ddd\reee\n", 7, &kSpace),
              u"aaa bbb\nccc ddd\neee");
    EXPECT_EQ(StringUtility::WordWrap(u"aa bb cc\n\ndd", 5, &kSpace), u"aa bb \ncc\n\ndd");
}

TEST(StringUtilityTest, TheDefaultListTurnsPunctuationIntoSpaces) {
    ASSERT_EQ(StringUtility::_WordBreakChars.size(), 38u);
    EXPECT_EQ(StringUtility::_WordBreakChars[13], u'!');
    EXPECT_EQ(StringUtility::_WordBreakChars[22], u'!');
    EXPECT_EQ(StringUtility::_WordBreakChars[37], u'\0');
    // No list, or an empty one, uses the default.
    const std::vector<char16_t> none;
    for (const std::vector<char16_t>* list :
         {static_cast<const std::vector<char16_t>*>(nullptr), &none}) {
        EXPECT_EQ(StringUtility::WordWrap(u"well, hi-there!", 8, list), u"well  hi \nthere ");
    }
    // Tags cannot survive the default list: '<', '/' and '>' split them.
    EXPECT_EQ(StringUtility::WordWrap(u"<b>bold</b> words", 8), u" b bold  \nb  words");
}

}  // namespace

TEST(StringUtilityTest, AShortLastPieceJoinsTheLineBeforeWhenItFits) {
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string kept;
    };
    const Case cases[] = {
        {"an emoji", u"for the weekend?? \n🚗", u"for the weekend?? 🚗"},
        {"a three-letter word", u"see you at the \nend", u"see you at the end"},
        {"a link counts what it shows", u"love it \n<link=\"2\">~</link>",
         u"love it <link=\"2\">~</link>"},
        {"a four-letter word stays", u"see you at the \nweek", u"see you at the \nweek"},
        {"two pieces stay", u"see you \nat it", u"see you \nat it"},
        {"too long together", u"abcdefghijklmnopqrstu \nxyz", u"abcdefghijklmnopqrstu \nxyz"},
        {"one line", u"hi", u"hi"},
        {"only the last line moves", u"one two three \nfour five six \nok",
         u"one two three \nfour five six ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Width 18, and 3 more to keep a short piece company.
        EXPECT_EQ(StringUtility::KeepShortLastPiece(c.text, 18, 3), c.kept);
    }
}
