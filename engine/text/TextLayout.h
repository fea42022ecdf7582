#pragma once
// Places the characters of a RichText in a label's rect: line breaking,
// alignment, and each character's box, from font metrics only.
//
// Coordinates are the label's local space, y up; the rect is given in that
// space (x, y of its bottom-left corner), so a rect centred on the pivot is
// (-w/2, -h/2, w, h). All lines share the regular face's metrics at the font
// size: ascent a, descent d, line height h. Line k's baseline sits
// a + k * h * lineSpacing below the top of the text block; the block is
// (n - 1) * h * lineSpacing + a + d tall for n lines and is placed in the rect
// by the vertical alignment (it may overflow; nothing is clipped).
//
// A character's box runs from (pen, baseline - d) to (pen + advance,
// baseline + a). A glyph made of several 16-bit units (a surrogate pair, an
// emoji with variation selector, skin tone or joiners, a flag) is one box:
// its later units report the same corners as its first and have no advance.
// A line break is a zero-width box where the pen stands. Spaces at the end of
// a line keep their boxes (they may stick out of the rect) but count in
// neither the line's width nor its alignment.
//
// Wrapping breaks after a run of spaces (space, tab, U+3000; not U+00A0);
// a word wider than the rect breaks before the glyph that overflows, and
// every line holds at least one glyph. '\n', '\r', "\r\n", U+2028 and
// U+2029 break a line. A tab is four spaces of the text face. Glyphs come
// from the styled text face, or the fallback when the text face lacks them;
// an emoji sequence (U+FE0F, keycap, skin tone, joiner, flag) asks the
// fallback first.
//
// Empty text has no lines. Every line break ends a line and starts one, so a
// text ending in '\n' has an empty last line.

#include "engine/core/Math.h"
#include "engine/text/Font.h"
#include "engine/text/RichText.h"

#include <string_view>
#include <vector>

namespace Engine {

enum class HorizontalAlignment : std::uint8_t { Left, Center, Right, Justified };
enum class VerticalAlignment : std::uint8_t { Top, Middle, Bottom };

// Everything besides the text and fonts that decides a layout.
struct TextLayoutSettings {
    // Local space, y up. A zero height is fine: the block then hangs from,
    // centres on or stands on rect.y as the vertical alignment says.
    Rect rect;
    float fontSize = 16;
    float lineSpacing = 1;  // times the line height
    // Extra room between neighbouring glyphs of a line (tracking); none
    // before a line's first glyph. It widens lines, not character boxes.
    // With spacedCharacters set, only between two neighbours that are both
    // among them (to tell a row of '_' apart, say).
    float characterSpacing = 0;
    std::u16string_view spacedCharacters;
    // A glyph inside a link takes at least a square of the line's height:
    // room for a picture laid over it (an emoji standing for the link).
    bool linksAsPictures = false;
    bool wrap = true;
    // With wrap: a paragraph's last line is never one short word alone when
    // the word before it can come along.
    bool keepShortLastWord = false;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
};

// Where one 16-bit unit of the visible text went and what draws it.
struct LaidOutCharacter {
    Vec2 bottomLeft;
    Vec2 topRight;
    const IFont* font = nullptr;  // the face that draws this glyph
    int line = 0;
    int link = -1;        // as in the text's styles
    int glyphStart = 0;   // index of the first unit of this character's glyph
    int glyphLength = 0;  // units in the glyph on its first unit, 0 on the others
    GlyphSource source = GlyphSource::Text;
    FontStyle style = FontStyle::Regular;
    bool isWhitespace = false;  // spaces, tabs and line breaks: nothing to draw

    Vec2 Center() const { return (bottomLeft + topRight) * 0.5f; }
};

// One laid-out line: a range of characters and where it sits.
struct TextLine {
    int firstCharacter = 0;
    int characterCount = 0;  // includes trailing spaces and the ending '\n'
    float x = 0;             // left edge after alignment
    float width = 0;         // without trailing spaces
    float baseline = 0;
};

// The laid-out form of one RichText: lines, character boxes, preferred size.
// Keep one per label and rebuild it; it reuses its buffers.
class TextLayout {
public:
    TextLayout() = default;
    TextLayout(const RichText& text, const FontSet& fonts, const TextLayoutSettings& settings) {
        Build(text, fonts, settings);
    }

    // Lays out anew, reusing this object's buffers.
    void Build(const RichText& text, const FontSet& fonts, const TextLayoutSettings& settings);

    const std::vector<LaidOutCharacter>& Characters() const { return _characters; }
    const std::vector<TextLine>& Lines() const { return _lines; }
    int LineCount() const { return static_cast<int>(_lines.size()); }

    // Width: the widest line with no wrapping (explicit breaks only).
    // Height: the text block at the rect's width (with wrapping as set).
    Vec2 PreferredSize() const { return {_preferredWidth, _blockHeight}; }
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }

    // The first unit of the glyph whose box holds the point, or -1. Boxes are
    // half-open in x (a shared edge goes to the right-hand character);
    // trailing spaces count, line breaks never match.
    int FindCharacterAt(Vec2 localPoint) const;
    // The link index of the character there, or -1.
    int FindLinkAt(Vec2 localPoint) const;

private:
    struct Measure {
        float advance = 0;      // 0 on glyph continuations
        float kerning = 0;      // pen shift before this glyph, dropped at a line start
        std::uint8_t kind = 0;  // glyph, space, break or continuation
    };

    // linkAdvance: the least advance of a glyph inside a link (0: none).
    void MeasureGlyphs(const RichText& text, const FontSet& fonts, float size, float linkAdvance);
    void AddCharacterSpacing(const RichText& text, const TextLayoutSettings& settings);
    void BreakLines(float width, bool wrap);
    // A wrapped paragraph that ends in one short word (three glyphs or
    // fewer: "ok", an emoji) takes the word before it down as company, if
    // the two fit.
    void KeepShortLastWord(float width);
    // Width of characters [start, end) as a line, trailing spaces left out.
    float RunWidth(int start, int end) const;
    void Place(const TextLayoutSettings& settings);

    std::vector<LaidOutCharacter> _characters;
    std::vector<Measure> _measures;
    std::vector<TextLine> _lines;
    std::vector<bool> _lineEndsParagraph;
    float _preferredWidth = 0;
    float _blockHeight = 0;
    float _ascent = 0;
    float _descent = 0;
    float _lineHeight = 0;
};

}  // namespace Engine
