/*
 * Checks where laid-out text lands: line breaks, character boxes, alignment, spacing, glyph
 * clusters, preferred size and lookups by point. The fixture supplies two fonts with fixed
 * metrics, so each expected position can be worked out by hand from the advance and line factors.
 * A test parses a source into the fixture's rich text, lays it out with adjustable settings and
 * then reads lines and characters back. The helper that turns lines into strings reads the most
 * recently parsed text, so it has to be used on the layout made last. Coordinates grow upwards,
 * with the rect centred on the origin by default.
 */
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Size 10 with the default factors: advance 6, ascent 8, descent 2, line 12.
// The emoji face is wider and taller so a mix-up of faces shows in the numbers.
class TextLayoutTest : public testing::Test {
protected:
    // The first factor is the advance, so an emoji is 10 wide at size 10 where a text glyph is 6.
    TextLayoutTest() : _emoji(FixedFontFactors{1.0f, 0.9f, 0.3f, 1.5f}), _fonts(_text, &_emoji) {
        _text.AddMissingRange(0x1F000, 0x1FFFF);
        _text.AddMissingRange(0x2600, 0x27BF);
    }

    // A 100 x 40 rect centred on the pivot.
    static TextLayoutSettings Settings(float width = 100, bool wrap = true) {
        // At the default width the rect runs from -50 to 50 across and from -20 to 20 upwards,
        // which gives a first baseline of 20 - 8 = 12 for top-aligned text.
        TextLayoutSettings s;
        s.rect = Rect(-width / 2, -20, width, 40);
        s.fontSize = 10;
        s.wrap = wrap;
        return s;
    }

    // Replaces _rich on each call, so link and style checks after a second call see the newer
    // text.
    TextLayout Layout(std::u16string_view source, const TextLayoutSettings& settings) {
        _rich = RichText::Parse(source);
        return TextLayout(_rich, _fonts, settings);
    }

    // Cuts the lines out of _rich by index, so the layout passed in must come from the latest
    // Layout call. Spaces and line breaks at a line's end are part of its string.
    std::vector<std::string> LineTexts(const TextLayout& layout) const {
        std::vector<std::string> lines;
        for (const TextLine& line : layout.Lines()) {
            std::string s;
            for (int i = 0; i < line.characterCount; ++i) {
                const char16_t c = _rich.text[static_cast<std::size_t>(line.firstCharacter + i)];
                s.push_back(c < 128 ? static_cast<char>(c) : '?');
            }
            lines.push_back(s);
        }
        return lines;
    }

    FixedMetricsFont _text;
    FixedMetricsFont _emoji;
    // Built from the two faces above and therefore declared after them, since members are
    // initialised in declaration order. Layouts report these same font objects, and changes made
    // to _text later, such as kerning, take effect.
    FontSet _fonts;
    RichText _rich;
};

void ExpectBox(const LaidOutCharacter& c, float x0, float y0, float x1, float y1) {
    EXPECT_FLOAT_EQ(c.bottomLeft.x, x0);
    EXPECT_FLOAT_EQ(c.bottomLeft.y, y0);
    EXPECT_FLOAT_EQ(c.topRight.x, x1);
    EXPECT_FLOAT_EQ(c.topRight.y, y1);
}

}  // namespace

// What the reply line and the chat bubbles do: find the link, take its first
// character's corners, put a picture on the centre.
TEST_F(TextLayoutTest, LinkFirstCharacterHasExactCorners) {
    const TextLayout layout = Layout(u"Hi <link=\"2\">~</link>!", Settings());
    ASSERT_EQ(_rich.links.size(), 1u);
    EXPECT_EQ(_rich.links[0].id, u"2");
    ASSERT_EQ(_rich.links[0].firstCharacter, 3);
    // Top of the rect is y = 20, so the baseline is 12; x starts at -50.
    const LaidOutCharacter& tilde = layout.Characters()[3];
    // Three advances of 6 before it put the left edge at -50 + 18 = -32. The box reaches 2 below
    // the baseline and 8 above it.
    ExpectBox(tilde, -32, 10, -26, 20);
    EXPECT_EQ(tilde.Center(), Vec2(-29, 15));
    EXPECT_EQ(tilde.link, 0);
    EXPECT_EQ(layout.FindLinkAt(tilde.Center()), 0);
    EXPECT_EQ(layout.FindLinkAt({-47, 15}), -1);  // on 'H'
    EXPECT_EQ(layout.FindLinkAt({-29, 25}), -1);  // above the line
}

// "hello ~" needs 7 * 6 = 42 and the rect is 40 wide, so the link moves down; "~ world" is 42 as
// well and breaks again. The second baseline is 12 - 12 = 0, which puts the box from -2 to 8.
TEST_F(TextLayoutTest, LinkAfterAWrapSitsAtTheNextLineStart) {
    const TextLayout layout = Layout(u"hello <link=\"1\">~</link> world", Settings(40));
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"hello ", "~ ", "world"}));
    ExpectBox(layout.Characters()[6], -20, -2, -14, 8);
    EXPECT_EQ(layout.Characters()[6].line, 1);
}

namespace {

// The expected lines include their trailing spaces and break characters, so joined together they
// give back the whole text.
struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

class TextWrapTest : public TextLayoutTest, public testing::WithParamInterface<WrapCase> {};

}  // namespace

TEST_P(TextWrapTest, BreaksAtSpacesAndInsideTooLongWords) {
    const WrapCase& c = GetParam();
    const std::u16string text(c.text, c.text + std::char_traits<char>::length(c.text));
    const TextLayout layout = Layout(text, Settings(c.width));
    EXPECT_EQ(LineTexts(layout), c.lines) << c.text << " at " << c.width;
}

// A line may be exactly as wide as the rect, and trailing spaces are not counted: "aaa bbb " fits
// in 42 because its seven other glyphs take 42. A word longer than a line is split, but a break at
// an earlier space comes first, as in "hi ". Even a width of 1 places one glyph on each line, so
// layout always moves on. A break at the very end opens an empty last line, and "\r\n" counts as
// one break.
INSTANTIATE_TEST_SUITE_P(
    Widths, TextWrapTest,
    testing::Values(WrapCase{"aaa bbb ccc", 66, {"aaa bbb ccc"}},
                    WrapCase{"aaa bbb ccc", 65.9f, {"aaa bbb ", "ccc"}},
                    WrapCase{"aaa bbb ccc", 42, {"aaa bbb ", "ccc"}},  // exactly fits
                    WrapCase{"aaa bbb ccc", 41.9f, {"aaa ", "bbb ", "ccc"}},
                    WrapCase{"aaa bbb ccc", 12, {"aa", "a ", "bb", "b ", "cc", "c"}},
                    WrapCase{"aa    bb", 24, {"aa    ", "bb"}},  // spaces hang past the edge
                    WrapCase{"abcdefghij", 30, {"abcde", "fghij"}},
                    WrapCase{"hi abcdefghij", 30, {"hi ", "abcde", "fghij"}},
                    WrapCase{"ab", 1, {"a", "b"}},  // never an empty line
                    // Leading spaces are no place to break: no line of spaces only.
                    WrapCase{"  abcdefghij", 30, {"  abc", "defgh", "ij"}},
                    WrapCase{"ab\ncd", 100, {"ab\n", "cd"}}, WrapCase{"ab\n", 100, {"ab\n", ""}},
                    WrapCase{"\n\n", 100, {"\n", "\n", ""}},
                    WrapCase{"ab\r\ncd", 100, {"ab\r\n", "cd"}},
                    WrapCase{"ab\rcd", 100, {"ab\r", "cd"}},
                    WrapCase{"aaa bbb\nc ddd", 42, {"aaa bbb\n", "c ddd"}}));

TEST_F(TextLayoutTest, NoWrapKeepsOneLinePerParagraph) {
    TextLayoutSettings settings = Settings(20, false);
    settings.horizontal = HorizontalAlignment::Center;
    const TextLayout layout = Layout(u"aaa bbb\nc", settings);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"aaa bbb\n", "c"}));
    // The first line is 7 * 6 = 42 wide, so half of it lies on each side of the centre at 0. The
    // break character adds no width.
    EXPECT_FLOAT_EQ(layout.Lines()[0].x, -21);  // centred, overflowing both sides
}

TEST_F(TextLayoutTest, LineBreakIsAZeroWidthBoxAndStartsTheNextLine) {
    const TextLayout layout = Layout(u"ab\ncd", Settings());
    ASSERT_EQ(layout.LineCount(), 2);
    // Two glyphs of 6 end at -50 + 12 = -38, where the break gets a box with full height but no
    // width.
    ExpectBox(layout.Characters()[2], -38, 10, -38, 20);
    EXPECT_TRUE(layout.Characters()[2].isWhitespace);
    ExpectBox(layout.Characters()[3], -50, -2, -44, 8);
    EXPECT_FLOAT_EQ(layout.Lines()[1].baseline, 0);
    EXPECT_FLOAT_EQ(layout.Lines()[0].width, 12);
}

namespace {

struct AlignCase {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    float x;
    float baseline;
};

class TextAlignTest : public TextLayoutTest, public testing::WithParamInterface<AlignCase> {};

}  // namespace

// "ab " in a 100 x 40 rect at (-50, -20): the trailing space must not shift it.
TEST_P(TextAlignTest, PlacesTheLineInTheRect) {
    const AlignCase& c = GetParam();
    TextLayoutSettings settings = Settings();
    settings.horizontal = c.horizontal;
    settings.vertical = c.vertical;
    const TextLayout layout = Layout(u"ab ", settings);
    ASSERT_EQ(layout.LineCount(), 1);
    EXPECT_FLOAT_EQ(layout.Lines()[0].x, c.x);
    EXPECT_FLOAT_EQ(layout.Lines()[0].baseline, c.baseline);
    EXPECT_FLOAT_EQ(layout.Characters()[0].bottomLeft.x, c.x);
    EXPECT_FLOAT_EQ(layout.Characters()[0].bottomLeft.y, c.baseline - 2);
}

// The visible width is 12, so centring starts at -6 and right alignment at 50 - 12 = 38. One line
// is 8 + 2 = 10 high: in the middle its top is at 5 and its baseline at 5 - 8 = -3, and at the
// bottom the baseline is -20 + 2 = -18. The justified row stays at the left because a paragraph's
// last line is not stretched.
INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignTest,
    testing::Values(AlignCase{HorizontalAlignment::Left, VerticalAlignment::Top, -50, 12},
                    AlignCase{HorizontalAlignment::Center, VerticalAlignment::Top, -6, 12},
                    AlignCase{HorizontalAlignment::Right, VerticalAlignment::Top, 38, 12},
                    AlignCase{HorizontalAlignment::Justified, VerticalAlignment::Top, -50, 12},
                    AlignCase{HorizontalAlignment::Left, VerticalAlignment::Middle, -50, -3},
                    AlignCase{HorizontalAlignment::Right, VerticalAlignment::Bottom, 38, -18}));

// The third space ends the wrapped line, so it takes no share of the slack. Counting it would
// split 2 units over three gaps and leave the last 'c' short of the right edge.
TEST_F(TextLayoutTest, JustifiedStretchesInnerSpacesOfWrappedLinesOnly) {
    TextLayoutSettings settings = Settings(50);
    settings.horizontal = HorizontalAlignment::Justified;
    const TextLayout layout = Layout(u"aa bb cc dd", settings);
    ASSERT_EQ(LineTexts(layout), (std::vector<std::string>{"aa bb cc ", "dd"}));
    const auto& c = layout.Characters();
    // 48 wide in 50: the two inner spaces take one unit more each.
    ExpectBox(c[2], -13, 10, -6, 20);
    EXPECT_FLOAT_EQ(c[3].bottomLeft.x, -6);
    EXPECT_FLOAT_EQ(c[7].topRight.x, 25);    // the last 'c' meets the right edge
    ExpectBox(c[8], 25, 10, 31, 20);         // the trailing space is not stretched
    EXPECT_FLOAT_EQ(c[10].topRight.x, -13);  // last line: left aligned, unstretched
}

TEST_F(TextLayoutTest, LineSpacingScalesTheLinePitch) {
    TextLayoutSettings settings = Settings();
    settings.lineSpacing = 1.5f;
    const TextLayout layout = Layout(u"a\nb\nc", settings);
    ASSERT_EQ(layout.LineCount(), 3);
    EXPECT_FLOAT_EQ(layout.Lines()[1].baseline - layout.Lines()[2].baseline, 18);
    // Spacing scales the two steps between baselines to 12 * 1.5 = 18 each, but not the ascent of
    // the first line or the descent of the last, which add 10.
    EXPECT_FLOAT_EQ(layout.PreferredSize().y, 2 * 18 + 10);
}

TEST_F(TextLayoutTest, EmojiMissingFromTheTextFaceUsesTheFallbackAdvance) {
    // U+1F600 is a surrogate pair: two units, one glyph.
    const TextLayout layout = Layout(u"a\U0001F600b\u2600", Settings());
    const auto& c = layout.Characters();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].font, &_text);
    EXPECT_EQ(c[1].font, &_emoji);
    EXPECT_EQ(c[1].source, GlyphSource::Fallback);
    EXPECT_EQ(c[1].glyphLength, 2);
    // Boxes use the text face's line metrics whatever face draws the glyph.
    ExpectBox(c[1], -44, 10, -34, 20);
    ExpectBox(c[2], -44, 10, -34, 20);  // second unit: same corners
    EXPECT_EQ(c[2].glyphStart, 1);
    EXPECT_EQ(c[2].glyphLength, 0);
    ExpectBox(c[3], -34, 10, -28, 20);
    EXPECT_EQ(c[4].source, GlyphSource::Fallback);  // a BMP emoji, one unit
    ExpectBox(c[4], -28, 10, -18, 20);
    EXPECT_FLOAT_EQ(layout.PreferredSize().x, 32);
    // The point lies in the box shared by units 1 and 2, and the lookup answers with the unit that
    // starts the glyph.
    EXPECT_EQ(layout.FindCharacterAt({-40, 15}), 1);
}

namespace {

// The first unit of a glyph carries the glyph's length in units and the others carry 0, so the
// lengths of a row add up to the number of units in its text.
struct ClusterCase {
    const char16_t* text;
    std::vector<int> glyphLengths;  // per unit
    GlyphSource firstSource;
};

class TextClusterTest : public TextLayoutTest, public testing::WithParamInterface<ClusterCase> {};

}  // namespace

TEST_P(TextClusterTest, EmojiSequencesAreOneGlyph) {
    const ClusterCase& c = GetParam();
    const TextLayout layout = Layout(c.text, Settings());
    std::vector<int> lengths;
    for (const LaidOutCharacter& ch : layout.Characters()) lengths.push_back(ch.glyphLength);
    EXPECT_EQ(lengths, c.glyphLengths);
    EXPECT_EQ(layout.Characters()[0].source, c.firstSource);
    for (const LaidOutCharacter& ch : layout.Characters()) {
        // Each unit names the index of its glyph's first unit, and a first unit names itself. The
        // whole cluster must share one box, so a caller gets the same corners from whichever unit
        // it asks.
        const LaidOutCharacter& head = layout.Characters()[static_cast<std::size_t>(ch.glyphStart)];
        EXPECT_EQ(ch.bottomLeft, head.bottomLeft);
        EXPECT_EQ(ch.topRight, head.topRight);
    }
}

// The joined family is 2 + 1 + 2 + 1 + 2 = 8 units. Regional indicators pair up from the left, so
// of three the first two form one glyph of four units and the last stands alone with two. The lone
// surrogate literal is written in two pieces because 'b' is a hex digit and would otherwise be
// read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TextClusterTest,
    testing::Values(
        // The text face has the copyright sign, but the emoji selector asks
        // for the colour one.
        ClusterCase{u"\u00A9\uFE0F", {2, 0}, GlyphSource::Fallback},
        ClusterCase{u"#\uFE0F\u20E3", {3, 0, 0}, GlyphSource::Fallback},
        ClusterCase{u"a\uFE0E", {2, 0}, GlyphSource::Text},
        ClusterCase{u"\U0001F44D\U0001F3FD", {4, 0, 0, 0}, GlyphSource::Fallback},
        ClusterCase{u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
                    {8, 0, 0, 0, 0, 0, 0, 0},
                    GlyphSource::Fallback},
        ClusterCase{u"\U0001F1EB\U0001F1F7\U0001F1EB", {4, 0, 0, 0, 2, 0}, GlyphSource::Fallback},
        // Lone surrogates read as U+FFFD, one unit each.
        ClusterCase{u"\xD800"
                    u"b\xDC00",
                    {1, 1, 1},
                    GlyphSource::Text}));

TEST_F(TextLayoutTest, BoldUsesItsFaceAndItalicWithoutOneUsesRegular) {
    FixedMetricsFont bold(FixedFontFactors{0.7f, 0.8f, 0.2f, 1.2f});
    // The fixture is new for each test, so the added face does not reach the others. The font has
    // to live as long as the layouts that point to it.
    _fonts.SetFace(FontStyle::Bold, &bold);
    const TextLayout layout = Layout(u"<b>a</b><i>a</i><color=red>a</color>", Settings());
    const auto& c = layout.Characters();
    EXPECT_EQ(c[0].font, &bold);
    EXPECT_EQ(c[0].style, FontStyle::Bold);
    // The bold advance is 7, so the first box ends at -50 + 7 = -43, and the regular 'a' after it
    // ends at -37.
    EXPECT_FLOAT_EQ(c[0].topRight.x, -43);
    EXPECT_EQ(c[1].font, &_text);
    // The requested style is kept even though the regular face draws the glyph, so a reader of the
    // layout can still tell that italics were asked for.
    EXPECT_EQ(c[1].style, FontStyle::Italic);
    EXPECT_FLOAT_EQ(c[2].bottomLeft.x, -37);
    EXPECT_EQ(_rich.styles[2].color, Color(1, 0, 0));
}

TEST_F(TextLayoutTest, KerningAppliesBetweenNeighboursButNotAtALineStart) {
    // Kerning is a factor of the font size: -0.1 at size 10 pulls the V left by 1, so the pair is
    // 6 - 1 + 6 = 11 wide.
    _text.SetKerning(U'A', U'V', -0.1f);
    TextLayoutSettings settings = Settings(6);
    settings.wrap = false;
    TextLayout layout = Layout(u"AV", settings);
    EXPECT_FLOAT_EQ(layout.Characters()[1].bottomLeft.x, -3 + 5);
    EXPECT_FLOAT_EQ(layout.PreferredSize().x, 11);
    settings.wrap = true;  // one glyph per line now
    layout = Layout(u"AV", settings);
    ASSERT_EQ(layout.LineCount(), 2);
    // The V now starts its own line at the rect's left edge. Applying the kerning there would push
    // it out to -4.
    EXPECT_FLOAT_EQ(layout.Characters()[1].bottomLeft.x, -3);
}

TEST_F(TextLayoutTest, CharacterSpacingWidensLinesButNotBoxesAndSkipsLineStarts) {
    TextLayoutSettings settings = Settings(20);
    settings.characterSpacing = 2;
    // "ab c" is 6+2+6+2+6+2+6 = 30 wide: it wraps before "cd".
    TextLayout layout = Layout(u"ab cd\nef", settings);
    ASSERT_EQ(layout.LineCount(), 3);
    ExpectBox(layout.Characters()[0], -10, 10, -4, 20);
    ExpectBox(layout.Characters()[1], -2, 10, 4, 20);
    EXPECT_FLOAT_EQ(layout.Characters()[3].bottomLeft.x, -10);  // after a wrap
    EXPECT_FLOAT_EQ(layout.Characters()[6].bottomLeft.x, -10);  // after a break
    // Two glyphs and the gap between them make 6 + 2 + 6 = 14; neither the trailing space nor the
    // gap before it counts.
    EXPECT_FLOAT_EQ(layout.Lines()[0].width, 14);
    // The wider paragraph unwrapped is "ab cd", with five glyphs and four gaps: 30 + 8 = 38.
    EXPECT_FLOAT_EQ(layout.PreferredSize().x, 38);

    // Only between two spaced characters: "a__ _b" gets one gap, after the
    // first '_'.
    settings.spacedCharacters = u"_";
    layout = Layout(u"a__ _b", Settings(100, false));
    // Measured with fresh settings that have no character spacing, as the base for the comparison
    // below.
    const float plain = layout.PreferredSize().x;
    settings.wrap = false;
    // Just the width changes and the rect still starts at -10, which does no harm because the
    // checks below compare distances and not positions.
    settings.rect.width = 100;
    layout = Layout(u"a__ _b", settings);
    EXPECT_FLOAT_EQ(layout.PreferredSize().x, plain + 2);
    EXPECT_FLOAT_EQ(layout.Characters()[2].bottomLeft.x - layout.Characters()[1].topRight.x, 2);
    EXPECT_FLOAT_EQ(layout.Characters()[1].bottomLeft.x, layout.Characters()[0].topRight.x);
}

// The longest paragraph without its trailing spaces is "aaa bbb", 7 * 6 = 42, although the rect is
// 20 wide. Wrapping makes three lines and a height of 34, while the unwrapped text has two lines
// and a height of 22.
TEST_F(TextLayoutTest, PreferredWidthIgnoresWrappingAndHeightFollowsIt) {
    TextLayout layout = Layout(u"aaa bbb  \ncc", Settings(20));
    EXPECT_EQ(layout.LineCount(), 3);
    EXPECT_FLOAT_EQ(layout.PreferredSize().x, 42);  // trailing spaces do not count
    EXPECT_FLOAT_EQ(layout.PreferredSize().y, 2 * 12 + 10);
    layout = Layout(u"aaa bbb  \ncc", Settings(20, false));
    EXPECT_FLOAT_EQ(layout.PreferredSize().y, 12 + 10);
}

// A label sized to its preferred width must not wrap, even with advances
// that are not whole numbers.
TEST_F(TextLayoutTest, TextFitsItsOwnPreferredWidth) {
    TextLayoutSettings settings = Settings(1000);
    settings.fontSize = 13.7f;
    const std::u16string text = u"The quick brown <b>fox</b> jumps \U0001F600 over the lazy dog";
    const float preferred = Layout(text, settings).PreferredSize().x;
    settings.rect.width = preferred;
    // The width goes back in exactly as measured, so measuring and wrapping must add up the
    // advances in the same way; a rounding difference between them would push the last word down.
    EXPECT_EQ(Layout(text, settings).LineCount(), 1);
    settings.rect.width = preferred - 0.5f;
    EXPECT_EQ(Layout(text, settings).LineCount(), 2);
}

TEST_F(TextLayoutTest, EmptyTextHasNoLinesAndRebuildingDropsOldCharacters) {
    TextLayout layout = Layout(u"<link=1>abc</link>", Settings());
    // The parsed text is a temporary that is gone after this statement, so the layout has to
    // answer the checks below from its own data.
    layout.Build(RichText::Parse(u""), _fonts, Settings());
    EXPECT_TRUE(layout.Characters().empty());
    EXPECT_EQ(layout.LineCount(), 0);
    EXPECT_EQ(layout.PreferredSize(), Vec2(0, 0));
    // This point was on the linked 'a' before the rebuild, so a leftover box or link would be
    // found here.
    EXPECT_EQ(layout.FindLinkAt({-47, 15}), -1);
}

// Boxes include their left edge and leave out their right one, so -44 belongs to 'b'. The line
// break at -32 has no width and cannot be hit. The first line covers 10 to 20 and the second -2 to
// 8, which leaves a gap at 9.
TEST_F(TextLayoutTest, FindCharacterSharedEdgeGoesRightAndBreaksNeverMatch) {
    const TextLayout layout = Layout(u"ab \ncd", Settings());
    EXPECT_EQ(layout.FindCharacterAt({-44, 15}), 1);   // edge between a and b
    EXPECT_EQ(layout.FindCharacterAt({-36, 15}), 2);   // the trailing space
    EXPECT_EQ(layout.FindCharacterAt({-31, 15}), -1);  // past the line
    EXPECT_EQ(layout.FindCharacterAt({-45, 0}), 4);
    EXPECT_EQ(layout.FindCharacterAt({-45, 9}), -1);  // between the lines
}

namespace {

// Advance 6: a 60-wide rect holds ten characters.
TEST_F(TextLayoutTest, AShortLastWordTakesTheWordBeforeItAlongWhenAsked) {
    // Shows when a short last word pulls the word before it down. For "aaaa bbbb cc" the greedy
    // break leaves "cc" alone, and "bbbb cc" needs 42 of 60, so the two go together. "bbbbbbbb cc"
    // would need 66, so there the greedy break stands. Length is counted in glyphs, which is why
    // an emoji of four units is still short.
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"two letters", u"aaaa bbbb cc", {"aaaa ", "bbbb cc"}},
        {"an emoji of several units is one glyph", u"aaaa bbbb 👍🏽", {"aaaa ", "bbbb ????"}},
        {"four letters stay alone", u"aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
        {"too wide together", u"aaa bbbbbbbb cc", {"aaa ", "bbbbbbbb ", "cc"}},
        {"a word alone on its line does not move", u"aaaaaaaaaa cc", {"aaaaaaaaaa ", "cc"}},
        {"per paragraph", u"aaaa bbbb cc\nd", {"aaaa ", "bbbb cc\n", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLayoutSettings s = Settings(60);
        s.keepShortLastWord = true;
        const TextLayout kept = Layout(c.text, s);
        EXPECT_EQ(LineTexts(kept), c.lines);
        // The lines' widths and the characters' boxes follow the new breaks.
        const TextLine& last = kept.Lines().back();
        // A line's characters must be placed again after the break moves, or the first box would
        // keep its place from the old line.
        EXPECT_EQ(kept.Characters()[static_cast<std::size_t>(last.firstCharacter)].bottomLeft.x,
                  last.x);
    }
    // Off by default: plain greedy breaks.
    EXPECT_EQ(LineTexts(Layout(u"aaaa bbbb cc", Settings(60))),
              (std::vector<std::string>{"aaaa bbbb ", "cc"}));
}

}  // namespace
