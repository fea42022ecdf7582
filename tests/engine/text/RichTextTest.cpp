/*
 * Checks how marked-up source turns into visible text, with one style entry for each visible
 * 16-bit unit and a list of link ranges beside it. Two table-driven suites feed short sources
 * through the parser, one for which markup disappears and one for how colour values are read. The
 * plain tests then cover link ranges, nesting, reuse of one object and an overlong tag. Styles
 * point into the link list by index, with -1 for a character outside a link, so text, styles and
 * links have to agree with each other.
 */
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Units of 128 and above become '?', one for each 16-bit unit, so a surrogate pair reads as two
// question marks and the length stays that of the text.
std::string Ascii(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// Widens char by char without decoding, so it fits 7-bit input alone; a UTF-8 sequence would come
// out as several wrong units.
std::u16string FromAscii(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

struct VisibleCase {
    const char* source;
    const char* visible;
};

class RichTextVisibleTest : public testing::TestWithParam<VisibleCase> {};

}  // namespace

// Anything we do not understand stays on screen, '<' and all.
TEST_P(RichTextVisibleTest, MarkupIsRemovedAndEverythingElseShows) {
    const VisibleCase& c = GetParam();
    const RichText rich = RichText::Parse(FromAscii(c.source));
    EXPECT_EQ(Ascii(rich.text), c.visible) << c.source;
    // Removed markup must leave no style entry behind: "<b>bo</b>ld" gives four characters and
    // four styles.
    EXPECT_EQ(rich.styles.size(), rich.text.size());
}

// Tag names match in either case, and a closing tag with nothing open is still removed. A tag with
// a missing, malformed or unexpected value stays as typed, as does one with a space after '<' or
// around '='. In "<<b>x" the first '<' is shown and the second still starts a tag. "a\\nb" holds a
// backslash and an 'n', which are not turned into a line break.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextVisibleTest,
    testing::Values(
        VisibleCase{"plain", "plain"}, VisibleCase{"<b>bo</b>ld", "bold"},
        VisibleCase{"<link=\"1\">~</link>", "~"}, VisibleCase{"<LINK=2>~</Link>", "~"},
        VisibleCase{"<color=red>r</color>", "r"}, VisibleCase{"<color=\"#112233\">x</color>", "x"},
        VisibleCase{"</b>stray</i></color></link>", "stray"}, VisibleCase{"<<b>x", "<x"},
        VisibleCase{"1 < 2 > 0", "1 < 2 > 0"}, VisibleCase{"a<u>b</u>", "a<u>b</u>"},
        VisibleCase{"<b", "<b"}, VisibleCase{"<b=1>x", "<b=1>x"}, VisibleCase{"< b>x", "< b>x"},
        VisibleCase{"<color = red>x", "<color = red>x"},
        VisibleCase{"<color=nope>x", "<color=nope>x"},
        VisibleCase{"<color=#12345>x", "<color=#12345>x"},
        VisibleCase{"<color=#GG0000>x", "<color=#GG0000>x"}, VisibleCase{"<color>x", "<color>x"},
        VisibleCase{"x<link>y", "x<link>y"}, VisibleCase{"<link=a b>y", "<link=a b>y"},
        VisibleCase{"<link=\"open>y", "<link=\"open>y"},
        VisibleCase{"<link=\"1\"x>y", "<link=\"1\"x>y"}, VisibleCase{"</link=1>y", "</link=1>y"},
        VisibleCase{"<>", "<>"}, VisibleCase{"a\nb", "a\nb"}, VisibleCase{"a\\nb", "a\\nb"}));

TEST(RichTextTest, LinksReportIdFirstCharacterAndCount) {
    const RichText rich = RichText::Parse(u"Hi <link=\"2\">~</link> and <link=x7>ab</link>!");
    EXPECT_EQ(Ascii(rich.text), "Hi ~ and ab!");
    // The count is asserted, not just expected, because the lines below index into the list and
    // must not run when it is short.
    ASSERT_EQ(rich.links.size(), 2u);
    EXPECT_EQ(rich.links[0].id, u"2");
    EXPECT_EQ(rich.links[0].firstCharacter, 3);
    EXPECT_EQ(rich.links[0].characterCount, 1);
    EXPECT_EQ(rich.links[1].id, u"x7");
    EXPECT_EQ(rich.links[1].firstCharacter, 9);
    EXPECT_EQ(rich.links[1].characterCount, 2);
    for (int i = 0; i < static_cast<int>(rich.text.size()); ++i) {
        // In "Hi ~ and ab!" the '~' is unit 3 and "ab" is units 9 and 10, so these carry link
        // indexes 0 and 1 and the rest carry -1.
        const int expected = i == 3 ? 0 : (i == 9 || i == 10) ? 1 : -1;
        EXPECT_EQ(rich.styles[static_cast<std::size_t>(i)].link, expected) << i;
    }
}

TEST(RichTextTest, LinkEdgeCases) {
    // A negative id, as the reply line writes for a picture outside the list.
    RichText rich = RichText::Parse(u"<link=\"-1\">~</link>");
    ASSERT_EQ(rich.links.size(), 1u);
    EXPECT_EQ(rich.links[0].id, u"-1");

    // Links do not nest: the second ends the first.
    rich = RichText::Parse(u"<link=a>x<link=b>y</link>z");
    ASSERT_EQ(rich.links.size(), 2u);
    EXPECT_EQ(rich.links[0].characterCount, 1);
    EXPECT_EQ(rich.links[1].firstCharacter, 1);
    EXPECT_EQ(rich.links[1].characterCount, 1);
    // The text is "xyz". The closing tag ends link b and does not bring link a back, so 'z'
    // belongs to no link.
    EXPECT_EQ(rich.styles[2].link, -1);

    // Left open: runs to the end. Empty: still reported.
    rich = RichText::Parse(u"a<link=\"\"></link>b<link=q>cd");
    ASSERT_EQ(rich.links.size(), 2u);
    EXPECT_EQ(rich.links[0].id, u"");
    EXPECT_EQ(rich.links[0].firstCharacter, 1);
    // With the tags gone the text is "abcd". The empty link sits before 'b' at index 1 with no
    // characters, so no style refers to it and the link list is the one place it shows.
    EXPECT_EQ(rich.links[0].characterCount, 0);
    EXPECT_EQ(rich.links[1].firstCharacter, 2);
    EXPECT_EQ(rich.links[1].characterCount, 2);

    // Indexes count 16-bit units: the emoji before the link takes two.
    rich = RichText::Parse(u"\U0001F600<link=\"1\">~</link>");
    ASSERT_EQ(rich.links.size(), 1u);
    EXPECT_EQ(rich.links[0].firstCharacter, 2);
}

// Each closing tag undoes one opening tag, so 'c' is still bold after the inner </b>. Bold and
// italic are counted apart: </i> ends the italics at 'g' and leaves the bold from before 'f' on.
TEST(RichTextTest, BoldAndItalicNestByCounting) {
    const RichText rich = RichText::Parse(u"<b>a<b>b</b>c</b>d<i>e<b>f</i>g");
    EXPECT_EQ(Ascii(rich.text), "abcdefg");
    const char* bold = "111001";
    const char* italic = "0000110";
    // The bold pattern has six digits, so the loop stops there and the seventh character gets its
    // own check.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(rich.styles[i].bold, bold[i] == '1') << i;
    EXPECT_TRUE(rich.styles[6].bold);  // the <b> before f was never closed
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(rich.styles[i].italic, italic[i] == '1') << i;
    EXPECT_EQ(rich.styles[5].Face(), FontStyle::BoldItalic);
}

namespace {

struct ColorCase {
    const char* value;
    Color expected;
};

class RichTextColorTest : public testing::TestWithParam<ColorCase> {};

}  // namespace

TEST_P(RichTextColorTest, ColorValuesParse) {
    const ColorCase& c = GetParam();
    const RichText rich = RichText::Parse(FromAscii("<color=" + std::string(c.value) + ">x"));
    // A rejected colour would stay in the text as typed, and styles[0] would then describe '<'
    // instead of 'x'. Asserting the text first keeps the colour checks meaningful.
    ASSERT_EQ(Ascii(rich.text), "x") << c.value;
    ASSERT_TRUE(rich.styles[0].color.has_value());
    const Color got = *rich.styles[0].color;
    EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.value;
    EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.value;
    EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.value;
    EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.value;
}

// Short forms double each digit, so the 8 in #F80 becomes 0x88, or 136. A fourth digit or pair is
// the alpha, which is 1 when left out. Names match in either case, and quotes around a value are
// not part of it.
INSTANTIATE_TEST_SUITE_P(
    Values, RichTextColorTest,
    testing::Values(ColorCase{"#FF0000", Color(1, 0, 0)},
                    ColorCase{"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
                    ColorCase{"\"#0000FF\"", Color(0, 0, 1)},
                    ColorCase{"#F80", Color(1, 136 / 255.0f, 0)},
                    ColorCase{"#F808", Color(1, 136 / 255.0f, 0, 136 / 255.0f)},
                    ColorCase{"red", Color(1, 0, 0)}, ColorCase{"\"Yellow\"", Color(1, 1, 0)},
                    ColorCase{"grey", Color::Grey()}, ColorCase{"GRAY", Color::Grey()},
                    ColorCase{"white", Color::White()}, ColorCase{"black", Color::Black()},
                    ColorCase{"clear", Color::Clear()}));

// Open colours act as a stack: closing blue uncovers red, and closing red leaves no colour set,
// which is not the same as setting some default colour.
TEST(RichTextTest, ClosingColorReturnsToThePreviousOne) {
    const RichText rich = RichText::Parse(u"<color=red>a<color=blue>b</color>c</color>d");
    ASSERT_EQ(Ascii(rich.text), "abcd");
    EXPECT_EQ(rich.styles[0].color, Color(1, 0, 0));
    EXPECT_EQ(rich.styles[1].color, Color(0, 0, 1));
    EXPECT_EQ(rich.styles[2].color, Color(1, 0, 0));
    EXPECT_FALSE(rich.styles[3].color.has_value());
}

TEST(RichTextTest, PlainTextKeepsTagsAsCharacters) {
    const RichText rich = RichText::Plain(u"<b>x</b>");
    EXPECT_EQ(Ascii(rich.text), "<b>x</b>");
    EXPECT_TRUE(rich.links.empty());
    // Three units for "<b>", one for 'x' and four for "</b>" make eight.
    ASSERT_EQ(rich.styles.size(), 8u);
    EXPECT_EQ(rich.styles[3], CharacterStyle{});
}

// The first parse leaves a link and a bold character, so a list that was appended to, or a style
// that was kept, would show up after the second.
TEST(RichTextTest, ReparsingReusesTheObjectWithoutLeftovers) {
    RichText rich = RichText::Parse(u"<link=1>a</link><b>b</b>");
    rich.Assign(u"c");
    EXPECT_EQ(Ascii(rich.text), "c");
    EXPECT_TRUE(rich.links.empty());
    ASSERT_EQ(rich.styles.size(), 1u);
    EXPECT_EQ(rich.styles[0], CharacterStyle{});
}

TEST(RichTextTest, AnUnterminatedTagDoesNotSwallowALongText) {
    std::u16string source = u"<link=\"";
    source.append(300, u'a');
    source += u"\">~</link>";
    const RichText rich = RichText::Parse(source);
    // Too long to be a tag: shown as typed; the stray closing tag is dropped.
    EXPECT_EQ(rich.text.size(), source.size() - 7);
    EXPECT_TRUE(rich.links.empty());
}
