/*
 * Checks which face a FontSet picks for a style or a character, and the measurements a
 * FixedMetricsFont gives. A set is built from a regular face, optional style faces and an optional
 * fallback font; Face looks at the style alone, while Choose also asks which font has the glyph.
 * The tests compare addresses, so the set hands back the very fonts it was given. Those live on
 * the stack beside it and must outlast it.
 */
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct StyleCase {
    bool bold, italic, boldItalic;  // which style faces exist
    FontStyle asked;
    int expected;  // 0 regular, 1 bold, 2 italic, 3 bold-italic
};

class TextFontStyleTest : public testing::TestWithParam<StyleCase> {};

}  // namespace

TEST_P(TextFontStyleTest, MissingStyleFallsBackTowardsRegular) {
    const StyleCase& c = GetParam();
    FixedMetricsFont faces[4];
    // The regular face is required by the constructor, so a lookup has something to end on.
    FontSet set(faces[0]);
    if (c.bold) set.SetFace(FontStyle::Bold, &faces[1]);
    if (c.italic) set.SetFace(FontStyle::Italic, &faces[2]);
    if (c.boldItalic) set.SetFace(FontStyle::BoldItalic, &faces[3]);
    EXPECT_EQ(&set.Face(c.asked), &faces[c.expected]);
}

// Bold-italic tries its own face, then bold, then italic, then regular: with both single styles
// present it takes bold, face 1. Italic without an italic face goes to regular even when there is
// a bold one.
INSTANTIATE_TEST_SUITE_P(Faces, TextFontStyleTest,
                         testing::Values(StyleCase{false, false, false, FontStyle::Bold, 0},
                                         StyleCase{false, false, false, FontStyle::BoldItalic, 0},
                                         StyleCase{true, false, false, FontStyle::Bold, 1},
                                         StyleCase{true, false, false, FontStyle::Italic, 0},
                                         StyleCase{true, true, false, FontStyle::BoldItalic, 1},
                                         StyleCase{false, true, false, FontStyle::BoldItalic, 2},
                                         StyleCase{true, true, true, FontStyle::BoldItalic, 3},
                                         StyleCase{true, true, true, FontStyle::Regular, 0}));

TEST(TextFontSetTest, RemovingAFaceRestoresTheFallbackStyle) {
    FixedMetricsFont regular, bold;
    FontSet set(regular);
    set.SetFace(FontStyle::Bold, &bold);
    // A null face takes the style out again. Bold-italic had been falling back to bold, so it
    // returns to regular as well.
    set.SetFace(FontStyle::Bold, nullptr);
    EXPECT_EQ(&set.Face(FontStyle::Bold), &regular);
    EXPECT_EQ(&set.Face(FontStyle::BoldItalic), &regular);
}

TEST(TextFontSetTest, ChoosesTextFaceThenFallbackThenTextFaceForUnknownGlyphs) {
    FixedMetricsFont text, emoji;
    text.AddMissingRange(0x1F600, 0x1F64F);
    text.AddMissing(0x2764);
    // Ranges include both ends, so a single character is written as a range from itself to itself.
    // The emoji font has nothing else, not even plain letters.
    emoji.SetOnly({{0x1F600, 0x1F64F}, {0x2764, 0x2764}});
    FontSet set(text, &emoji);

    EXPECT_EQ(set.Choose(U'a', FontStyle::Regular).font, &text);
    const FontChoice smile = set.Choose(0x1F600, FontStyle::Regular);
    EXPECT_EQ(smile.font, &emoji);
    EXPECT_EQ(smile.source, GlyphSource::Fallback);
    // Nobody has it: the text face draws its missing-glyph box.
    const FontChoice none = set.Choose(0x10FFFD, FontStyle::Bold);
    EXPECT_EQ(none.font, &text);
    EXPECT_EQ(none.source, GlyphSource::Text);
    // Emoji presentation asks the fallback first, but only if it has the glyph.
    EXPECT_EQ(set.Choose(0x2764, FontStyle::Regular, true).font, &emoji);
    EXPECT_EQ(set.Choose(U'a', FontStyle::Regular, true).font, &text);

    FontSet noFallback(text);
    // Without a fallback font the text face is chosen even for a glyph it lacks.
    EXPECT_EQ(noFallback.Choose(0x1F600, FontStyle::Regular).source, GlyphSource::Text);
}

TEST(TextFixedFontTest, ScalesWithSizeAndHonoursOverrides) {
    FixedMetricsFont font;
    font.SetAdvance(U' ', 0.3f);
    font.SetAdvance(U' ', 0.25f);  // a second call replaces the first
    font.SetKerning(U'A', U'V', -0.1f);
    const FontMetrics m = font.Metrics(20);
    // Metrics are fractions of the size: at 20 the ascent is 0.8, the descent 0.2 and the line
    // height 1.2 of it.
    EXPECT_FLOAT_EQ(m.ascent, 16);
    EXPECT_FLOAT_EQ(m.descent, 4);
    EXPECT_FLOAT_EQ(m.lineHeight, 24);
    EXPECT_FLOAT_EQ(font.Advance(U'x', 20), 12);
    // 0.25 times 20 is 5; the replaced 0.3 would have given 6.
    EXPECT_FLOAT_EQ(font.Advance(U' ', 20), 5);
    EXPECT_TRUE(font.HasKerning());
    EXPECT_FLOAT_EQ(font.Kerning(U'A', U'V', 20), -2);
    // Kerning belongs to an ordered pair, so setting A before V says nothing about V before A.
    EXPECT_FLOAT_EQ(font.Kerning(U'V', U'A', 20), 0);
}
