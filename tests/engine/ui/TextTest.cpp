/*
 * Checks a text label's parsing, line layout, link lookup, glyph output and caching with fonts of
 * fixed metrics, so expected positions are plain arithmetic. The fixture owns the fonts, the scene
 * and a canvas, and its helper makes labels under that canvas for the tests to change and query.
 * Queries build the layout when it is out of date, so tests count builds to tell cached answers
 * from new ones. The fonts reach the labels through a static default, set before each test and
 * cleared after it.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/ContentSizeFitter.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/text/FixedMetricsFont.h"

using namespace Engine;

namespace {

// Font size 10 with the default factors: advance 6, ascent 8, descent 2,
// line height 12. The bold face is wider and the emoji face wider still, so a
// wrong face shows in the numbers.
class TextTest : public testing::Test {
protected:
    // _fonts takes the regular face as its base and the emoji face as its fallback. It is declared
    // after the three faces, so they are constructed before it receives them and destroyed after
    // it.
    TextTest()
        : _bold(FixedFontFactors{1.0f, 0.8f, 0.2f, 1.2f}),
          _emoji(FixedFontFactors{1.5f, 0.9f, 0.3f, 1.5f}),
          _fonts(_regular, &_emoji) {
        // Regular and bold both lack U+1F000 to U+1FFFF, which forces a code point such as U+1F431
        // into the fallback emoji face. At size 10 that shows as an advance of 15 instead of 6 or
        // 10.
        _regular.AddMissingRange(0x1F000, 0x1FFFF);
        _bold.AddMissingRange(0x1F000, 0x1FFFF);
        _fonts.SetFace(FontStyle::Bold, &_bold);
    }

    void SetUp() override {
        Time::SetFixedStep(1.0f / 60.0f);
        Time::Reset();
        Text::SetDefaultFonts(&_fonts);
        _canvas = &_scene.CreateObject("Canvas");
        _canvas->AddComponent<Canvas>()->SetScreenSize({540, 960});
    }
    // The default font pointer refers to a fixture member, so it is cleared here, before that
    // member is destroyed; otherwise the static would outlive what it points to.
    void TearDown() override {
        Text::SetDefaultFonts(nullptr);
        Time::SetFixedStep(0);
    }

    // A label centred on its pivot: local rect (-w/2, -h/2, w, h).
    Text* Label(std::u16string_view text, Vec2 size = {200, 100},
                TextAlignment alignment = TextAlignment::UpperLeft) {
        GameObject& node = _scene.CreateObject("Label", _canvas);
        node.GetRectTransform()->Place({0.5f, 0.5f}, size);
        Text* label = node.AddComponent<Text>();
        label->SetFontSize(10);
        label->SetAlignment(alignment);
        label->SetText(text);
        return label;
    }

    FixedMetricsFont _regular;
    FixedMetricsFont _bold;
    FixedMetricsFont _emoji;
    FontSet _fonts;
    Scene _scene;
    GameObject* _canvas = nullptr;
};

void ExpectBox(const CharacterBox& box, float x0, float y0, float x1, float y1) {
    EXPECT_FLOAT_EQ(box.bottomLeft.x, x0);
    EXPECT_FLOAT_EQ(box.bottomLeft.y, y0);
    EXPECT_FLOAT_EQ(box.topRight.x, x1);
    EXPECT_FLOAT_EQ(box.topRight.y, y1);
}

TEST_F(TextTest, LinkReportsItsIdFirstCharacterAndCorners) {
    // Tags take no place in the visible text, so the indices count H, i, space, ~, !, space, ~ and
    // the links land on 3 and 6. A link id is kept as text, so -1 is an id like any other.
    Text* label = Label(u"Hi <link=\"7\">~</link>! <link=\"-1\">~</link>");
    EXPECT_EQ(label->VisibleText(), u"Hi ~! ~");
    EXPECT_EQ(label->CharacterCount(), 7);
    ASSERT_EQ(label->LinkCount(), 2);
    EXPECT_EQ(label->LinkId(0), u"7");
    EXPECT_EQ(label->LinkIdUtf8(1), "-1");
    EXPECT_EQ(label->LinkFirstCharacter(0), 3);
    EXPECT_EQ(label->LinkFirstCharacter(1), 6);
    EXPECT_EQ(label->LinkCharacterCount(0), 1);
    // Top line: block top 50, baseline 42; the '~' is the fourth 6-wide box.
    ExpectBox(label->CharacterCorners(3), -82, 40, -76, 50);
    ExpectBox(label->CharacterCorners(6), -64, 40, -58, 50);
    EXPECT_FLOAT_EQ(label->CharacterCorners(3).Center().x, -79);
    EXPECT_FLOAT_EQ(label->CharacterCorners(3).Center().y, 45);

    // The first point is the centre of the first link's box. The second is on the same line but
    // inside the H, which spans -100 to -94, so a hit on plain text gives -1.
    EXPECT_EQ(label->FindLinkAt({-79, 45}), 0);
    EXPECT_EQ(label->FindLinkAt({-97, 45}), -1);
    // Out of range reads as nothing rather than failing.
    EXPECT_EQ(label->LinkId(2), u"");
    EXPECT_EQ(label->LinkFirstCharacter(-1), -1);
    ExpectBox(label->CharacterCorners(7), 0, 0, 0, 0);
}

struct AlignmentCase {
    TextAlignment alignment;
    float x0, y0;  // bottom-left of the first of two characters
};

class TextAlignmentTest : public TextTest, public testing::WithParamInterface<AlignmentCase> {};

// The block is placed as a whole: UpperRight starts at 100 - 12 = 88, the centred cases at -12 / 2
// = -6, and the middle ones have their bottom at -10 / 2 = -5.
TEST_P(TextAlignmentTest, PlacesTheBlockInTheRect) {
    const AlignmentCase& c = GetParam();
    Text* label = Label(u"ab", {200, 100}, c.alignment);
    ExpectBox(label->CharacterCorners(0), c.x0, c.y0, c.x0 + 6, c.y0 + 10);
    ExpectBox(label->CharacterCorners(1), c.x0 + 6, c.y0, c.x0 + 12, c.y0 + 10);
}

// Rect (-100, -50, 200, 100); the text is 12 wide and its block 10 tall.
INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignmentTest,
                         testing::Values(AlignmentCase{TextAlignment::UpperLeft, -100, 40},
                                         AlignmentCase{TextAlignment::UpperCenter, -6, 40},
                                         AlignmentCase{TextAlignment::UpperRight, 88, 40},
                                         AlignmentCase{TextAlignment::MiddleLeft, -100, -5},
                                         AlignmentCase{TextAlignment::MiddleCenter, -6, -5},
                                         AlignmentCase{TextAlignment::LowerCenter, -6, -50},
                                         AlignmentCase{TextAlignment::LowerRight, 88, -50}));

// Resizing only the height (or moving the pivot) reuses the layout; the
// corners must still be those of a label laid out at the new rect.
class TextRectChangeTest : public TextTest, public testing::WithParamInterface<TextAlignment> {};

// Compares a label that was laid out and then resized with one that gets its final rect before its
// first query. Equal corners, hits and baselines after a single build show that the old layout was
// moved and not rebuilt.
TEST_P(TextRectChangeTest, HeightAndPivotChangesShiftTheCachedLayout) {
    const std::u16string text = u"aaaa <link=\"1\">bbbb</link> cccc";
    Text* moved = Label(text, {60, 100}, GetParam());
    // This query builds the layout before the rect changes; without it there would be nothing
    // cached to shift. At 60 wide, aaaa bbbb takes 54 and fits, while adding cccc would need 84,
    // hence two lines.
    ASSERT_EQ(moved->LineCount(), 2);
    RectTransform* rt = moved->GetRectTransform();
    rt->SetSizeDelta({60, 40});
    rt->SetPivot({0, 1});
    Text* fresh = Label(text, {60, 40}, GetParam());
    fresh->GetRectTransform()->SetPivot({0, 1});

    for (int i = 0; i < moved->CharacterCount(); ++i) {
        SCOPED_TRACE(i);
        const CharacterBox a = moved->CharacterCorners(i);
        const CharacterBox b = fresh->CharacterCorners(i);
        ExpectBox(a, b.bottomLeft.x, b.bottomLeft.y, b.topRight.x, b.topRight.y);
    }
    const CharacterBox link = fresh->CharacterCorners(fresh->LinkFirstCharacter(0));
    EXPECT_EQ(moved->FindLinkAt(link.Center()), 0);
    ASSERT_EQ(moved->Glyphs().size(), fresh->Glyphs().size());
    // Spaces yield no glyph, so glyph 4 is the first b, although its character index is 5.
    EXPECT_FLOAT_EQ(moved->Glyphs()[4].baseline, fresh->Glyphs()[4].baseline);
    EXPECT_EQ(moved->LayoutBuildCount(), 1);

    rt->SetSizeDelta({90, 40});  // a new width breaks the lines anew
    EXPECT_EQ(moved->LineCount(), 1);
    EXPECT_EQ(moved->LayoutBuildCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextRectChangeTest,
                         testing::Values(TextAlignment::UpperLeft, TextAlignment::MiddleCenter,
                                         TextAlignment::LowerRight));

struct PreferredCase {
    float width;
    bool wrapping;
    float lineSpacing;
    int lines;
    float height;
};

class TextPreferredSizeTest : public TextTest, public testing::WithParamInterface<PreferredCase> {};

// PreferredWidth is the unwrapped width, 14 characters * 6 = 84, whatever the rect's width is. The
// case 84 shows that an exact fit stays on one line, and 60 with spacing 2 gives 1 * 12 * 2 + 10 =
// 34.
TEST_P(TextPreferredSizeTest, HeightFollowsTheWidthAndWidthIgnoresIt) {
    const PreferredCase& c = GetParam();
    Text* label = Label(u"aaaa bbbb cccc", {c.width, 100});
    label->SetWrapping(c.wrapping);
    label->SetLineSpacing(c.lineSpacing);
    const ILayoutElement& element = *label;
    EXPECT_FLOAT_EQ(element.PreferredWidth(), 84);
    EXPECT_FLOAT_EQ(element.PreferredHeight(), c.height);
    EXPECT_EQ(label->LineCount(), c.lines);
}

// n lines are (n - 1) * 12 * spacing + 10 tall.
INSTANTIATE_TEST_SUITE_P(
    Widths, TextPreferredSizeTest,
    testing::Values(PreferredCase{200, true, 1, 1, 10}, PreferredCase{84, true, 1, 1, 10},
                    PreferredCase{60, true, 1, 2, 22}, PreferredCase{30, true, 1, 3, 34},
                    PreferredCase{30, false, 1, 1, 10}, PreferredCase{60, true, 2, 2, 34}));

TEST_F(TextTest, LayoutIsMadeOnDemandAndKeptWhileNothingChanges) {
    Text* label = Label(u"hello world");
    RectTransform* rt = label->GetRectTransform();
    EXPECT_EQ(label->LayoutBuildCount(), 0);  // nothing asked yet
    label->CharacterCorners(0);
    EXPECT_EQ(label->LayoutBuildCount(), 1);

    // One call runs five different queries and returns the build counter, so a rise of exactly one
    // shows that they share a single layout.
    auto ask = [&] {
        label->CharacterCorners(3);
        label->Glyphs();
        label->PreferredWidth();
        label->PreferredHeight();
        label->LineCount();
        return label->LayoutBuildCount();
    };
    for (int i = 0; i < 3; ++i) _scene.Frame(0);
    EXPECT_EQ(ask(), 1);
    // None of these four may cost a build: an equal text is ignored, the position does not alter
    // the local rect, and colour and overflow leave the line layout as it is. The new colour still
    // has to reach the glyphs.
    label->SetText(u"hello world");  // the same text
    rt->SetAnchoredPosition({30, 40});
    label->SetColor(Color::Red());
    label->SetOverflow(TextOverflow::Truncate);
    EXPECT_EQ(ask(), 1);
    EXPECT_EQ(label->Glyphs()[0].color, Color::Red());

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up on one label, so each entry must differ from the state left by those
    // before it. The last one passes the very set the label already used as the default, and that
    // still counts as a change.
    const std::vector<Change> changes = {
        {"text", [&] { label->SetText(u"hello there"); }},
        {"width",
         [&] {
             // Only the width changes here, from 200 to 150, because a change of height alone
             // reuses the layout.
             rt->SetSizeDelta({150, 100});
         }},
        {"font size", [&] { label->SetFontSize(12); }},
        {"bold", [&] { label->SetBold(true); }},
        {"alignment", [&] { label->SetAlignment(TextAlignment::UpperRight); }},
        {"wrapping", [&] { label->SetWrapping(false); }},
        {"line spacing", [&] { label->SetLineSpacing(1.5f); }},
        {"rich text", [&] { label->SetRichTextEnabled(false); }},
        {"fonts", [&] { label->SetFonts(&_fonts); }},
    };
    int expected = 1;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_EQ(label->LayoutBuildCount(), expected);  // still lazy
        EXPECT_EQ(ask(), ++expected);
    }
    label->ForceMeshUpdate();
    EXPECT_EQ(label->LayoutBuildCount(), expected + 1);
}

// Two signals are told apart: each listed change raises the label's version, while the scene's
// layout becomes dirty only for those with the layout flag set.
TEST_F(TextTest, LayoutChangesMarkTheLayoutDirtyAndVisualOnesOnlyBumpTheVersion) {
    Text* label = Label(u"abc");
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool layout;
    };
    const std::vector<Change> changes = {
        {"text", [&] { label->SetText(u"abcd"); }, true},
        {"utf-8 text", [&] { label->SetText(std::string_view("abcde")); }, true},
        {"font size", [&] { label->SetFontSize(20); }, true},
        {"bold", [&] { label->SetBold(true); }, true},
        {"italic", [&] { label->SetItalic(true); }, true},
        {"wrapping", [&] { label->SetWrapping(false); }, true},
        {"line spacing", [&] { label->SetLineSpacing(2); }, true},
        {"rich text", [&] { label->SetRichTextEnabled(false); }, true},
        {"colour", [&] { label->SetColor(Color::Green()); }, false},
        {"overflow", [&] { label->SetOverflow(TextOverflow::Truncate); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The dirty mark left by the previous change is cleared first, otherwise it would hide
        // whether this one sets its own.
        _scene.UpdateLayout();
        ASSERT_FALSE(_scene.Layout().HasDirty());
        const auto version = label->Version();
        change.apply();
        EXPECT_GT(label->Version(), version);
        EXPECT_EQ(_scene.Layout().HasDirty(), change.layout);
    }
    _scene.UpdateLayout();
    const auto version = label->Version();
    label->SetText(std::string_view("abcde"));  // unchanged
    EXPECT_EQ(label->Version(), version);
    EXPECT_FALSE(_scene.Layout().HasDirty());
}

// The label starts at height 0 and the fitter takes the height from the preferred height during a
// frame: 10 for one line, then 12 + 10 = 22 for the two lines that a width of 60 gives.
TEST_F(TextTest, BubbleWithAFitterGrowsWithItsText) {
    Text* label = Label(u"aaaa", {60, 0});
    auto* fitter = label->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    _scene.Frame(0);
    EXPECT_FLOAT_EQ(label->GetRectTransform()->Size().y, 10);

    label->SetText(u"aaaa bbbb cccc");
    _scene.Frame(0);
    EXPECT_FLOAT_EQ(label->GetRectTransform()->Size().y, 22);
    // The block fills the grown rect from its top edge to its bottom edge.
    const Rect rect = label->GetRectTransform()->GetRect();
    EXPECT_FLOAT_EQ(label->CharacterCorners(0).topRight.y, rect.y + rect.height);
    // Character 10 is the first c, which starts the second line, so its box must end on the rect's
    // bottom edge.
    EXPECT_FLOAT_EQ(label->CharacterCorners(10).bottomLeft.y, rect.y);

    const int builds = label->LayoutBuildCount();
    for (int i = 0; i < 3; ++i) _scene.Frame(0);
    label->Glyphs();
    EXPECT_EQ(label->LayoutBuildCount(), builds);
}

// Label-wide styles combine with tags per character: b is italic from its tag and bold from the
// label. It gets the width of the bold face, as the fixture registers no face for bold italic.
TEST_F(TextTest, BoldAndItalicDefaultsAddToTheMarkup) {
    Text* label = Label(u"a<i>b</i>");
    label->SetBold(true);
    const auto& glyphs = label->Glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].style, FontStyle::Bold);
    EXPECT_EQ(glyphs[1].style, FontStyle::BoldItalic);
    EXPECT_EQ(glyphs[0].font, &_bold);
    // The bold face is 10 wide at size 10.
    ExpectBox(label->CharacterCorners(1), -90, 40, -80, 50);
    label->SetBold(false);
    ExpectBox(label->CharacterCorners(1), -94, 40, -88, 50);
    EXPECT_EQ(label->Glyphs()[0].style, FontStyle::Regular);
}

TEST_F(TextTest, GlyphsCarryColourFontAndPlace) {
    Text* label = Label(u"a<color=#FF0000>b</color> \U0001F431");
    label->SetColor({0, 0, 1, 0.5f});
    const auto& glyphs = label->Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);  // the space draws nothing

    EXPECT_EQ(glyphs[0].codePoint, U'a');
    EXPECT_EQ(glyphs[0].color, Color(0, 0, 1, 0.5f));
    // A tag sets the hue; the label's alpha still fades it.
    EXPECT_EQ(glyphs[1].color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(glyphs[1].baseline, 42);

    // The cat is a surrogate pair that starts at unit 3, after a, b and the space. Three advances
    // of 6 put its left edge at -82, and the emoji advance of 15 puts the right one at -67.
    const TextGlyph& cat = glyphs[2];
    EXPECT_EQ(cat.codePoint, U'\U0001F431');
    EXPECT_EQ(cat.firstUnit, 3);
    EXPECT_EQ(cat.unitCount, 2);
    EXPECT_EQ(cat.font, &_emoji);
    EXPECT_EQ(cat.source, GlyphSource::Fallback);
    EXPECT_FLOAT_EQ(cat.bottomLeft.x, -82);
    EXPECT_FLOAT_EQ(cat.topRight.x, -67);
    EXPECT_EQ(label->CharacterCount(), 5);  // the cat is two units
}

TEST_F(TextTest, TruncateDrawsOnlyWhatFitsTheRect) {
    // Three lines of 10-unit blocks on a 12 pitch in a rect 25 tall: two fit.
    Text* label = Label(u"aaaa bbbb cccc", {30, 25});
    EXPECT_EQ(label->Glyphs().size(), 12u);
    label->SetOverflow(TextOverflow::Truncate);
    // Two lines need 12 + 10 = 22 and fit in 25; a third would need 34, so the four letters of
    // cccc are dropped.
    EXPECT_EQ(label->Glyphs().size(), 8u);
    EXPECT_EQ(label->Glyphs().back().codePoint, U'b');
    // Reports stay about the whole text.
    EXPECT_EQ(label->LineCount(), 3);
    EXPECT_EQ(label->CharacterCount(), 14);

    label->SetWrapping(false);  // one 84-wide line from x -15: four letters end by 15
    // The rule also holds sideways, glyph by glyph: the fourth a ends at 9, while the first b
    // would end at 21, beyond the right edge at 15.
    EXPECT_EQ(label->Glyphs().size(), 4u);
}

TEST_F(TextTest, RichTextOffShowsTheTags) {
    Text* label = Label(u"<b>x</b> <link=\"2\">~</link>");
    label->SetRichTextEnabled(false);
    EXPECT_EQ(label->VisibleText(), u"<b>x</b> <link=\"2\">~</link>");
    EXPECT_EQ(label->LinkCount(), 0);
    label->SetRichTextEnabled(true);
    EXPECT_EQ(label->VisibleText(), u"x ~");
    EXPECT_EQ(label->LinkCount(), 1);
}

TEST_F(TextTest, Utf8TextRoundTrips) {
    Text* label = Label(u"");
    label->SetText(std::string_view("h\xC3\xA9llo <b>\xF0\x9F\x90\xB1</b>"));
    EXPECT_EQ(label->GetText(), u"h\u00E9llo <b>\U0001F431</b>");
    EXPECT_EQ(label->VisibleText(), u"h\u00E9llo \U0001F431");
    EXPECT_EQ(label->VisibleTextUtf8(), "h\xC3\xA9llo \xF0\x9F\x90\xB1");
    EXPECT_EQ(label->TextUtf8(), "h\xC3\xA9llo <b>\xF0\x9F\x90\xB1</b>");
}

// Widths identify the font set in use: two characters give 12 with the regular face and 20 with
// the wide one, whose advance is 10.
TEST_F(TextTest, FollowsTheDefaultFontsAndOwnFonts) {
    Text* label = Label(u"ab");
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 12);

    // Another set at a new default is picked up without touching the label.
    FixedMetricsFont wide(FixedFontFactors{1.0f, 0.8f, 0.2f, 1.2f});
    FontSet wideSet(wide);
    Text::SetDefaultFonts(&wideSet);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 20);

    label->SetFonts(&_fonts);  // its own fonts win over the default
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 12);
    label->SetFonts(nullptr);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 20);

    // A new set where the old one was (fonts reloaded) is a new set too.
    std::optional<FontSet> reloaded;
    // std::optional builds its value in place, so both emplace calls put a set at the same
    // address. A label that compared only pointers would miss the swap and keep the width of 12.
    reloaded.emplace(_regular);
    Text::SetDefaultFonts(&*reloaded);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 12);
    reloaded.emplace(wide);
    Text::SetDefaultFonts(&*reloaded);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 20);

    // No fonts at all: the text is still parsed, but nothing is placed.
    LogCapture log;  // a warning, once per run
    Text::SetDefaultFonts(nullptr);
    EXPECT_EQ(label->CharacterCount(), 2);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 0);
    EXPECT_TRUE(label->Glyphs().empty());
    ExpectBox(label->CharacterCorners(0), 0, 0, 0, 0);
}

}  // namespace
