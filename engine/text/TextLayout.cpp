/*
 * Turns styled text into lines and placed glyphs, and answers which character or link lies under a
 * point. Build runs its passes over arrays indexed by text unit: measuring fills _measures,
 * optional spacing alters the kerning, line breaking groups the units into _lines, the short-word
 * pass may move a word down, and Place writes the final boxes. A pass relies on what the earlier
 * ones left in the members, so their order matters. The two Find methods only read the result of
 * the last Build.
 */
#include "engine/text/TextLayout.h"

#include "engine/core/Utf16.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace Engine {

namespace {

// Overflow smaller than this still fits, so a rect exactly as wide as the
// preferred width never wraps.
constexpr float kFitTolerance = 1e-3f;

// What one text unit is to the line breaker. A glyph of several units has its kind on the first
// unit and kContinuation, with no width, on the rest, so loops can skip the tail.
enum Kind : std::uint8_t { kGlyph, kSpace, kBreak, kContinuation };

bool IsRegionalIndicator(char32_t cp) {
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

// Code points that only make sense glued to the glyph before them and ask
// for the colour emoji form of it.
bool IsEmojiModifier(char32_t cp) {
    return cp == 0xFE0F || cp == 0x20E3 || cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

bool IsLineBreak(char16_t u) {
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

// The no-break space U+00A0 is not among these, so it offers no place to wrap, though
// MeasureGlyphs still marks it as whitespace.
bool IsBreakingSpace(char32_t cp) {
    return cp == u' ' || cp == u'\t' || cp == 0x3000;
}

bool IsSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

// Units that may start something glued to the glyph before: variation
// selectors, keycap, joiner, and the high surrogates of skin tones, flag
// letters and tag characters.
bool MayGlue(char16_t u) {
    return (u >= 0xFE00 && u <= 0xFE0F) || u == 0x20E3 || u == 0x200D || u == 0xD83C || u == 0xDB40;
}

struct Cluster {
    char32_t codePoint = 0;  // the first one; it picks the face and advance
    std::size_t end = 0;
    bool wantsEmoji = false;
};

// One glyph starting at i: a code point plus whatever emoji sequence hangs
// on it (selectors, skin tones, joined pieces, the second flag letter).
Cluster ReadCluster(std::u16string_view s, std::size_t i) {
    Cluster c;
    const char16_t u = s[i];
    // Fast path for a plain single unit. A surrogate takes the long way, because it has to be
    // decoded together with its partner.
    if (!IsSurrogate(u) && (i + 1 >= s.size() || !MayGlue(s[i + 1]))) {
        c.codePoint = u;
        c.end = i + 1;
        return c;
    }
    std::size_t end = i;
    c.codePoint = DecodeUtf16(s, end);
    bool joined = false;
    int regionalIndicators = IsRegionalIndicator(c.codePoint) ? 1 : 0;
    // A line break is never taken into a glyph, even straight after a joiner.
    while (end < s.size() && !IsLineBreak(s[end])) {
        std::size_t next = end;
        const char32_t cp = DecodeUtf16(s, next);
        // Only a second flag letter joins the first, so four in a row make two glyphs of two
        // letters each.
        const bool flagHalf = regionalIndicators == 1 && IsRegionalIndicator(cp);
        const bool variation = cp >= 0xFE00 && cp <= 0xFE0F;
        // After a joiner the next code point belongs to the glyph whatever it is, unless it is a
        // breaking space.
        if (!variation && !IsEmojiModifier(cp) && !flagHalf && !(joined && !IsBreakingSpace(cp)))
            break;
        // U+FE00 to U+FE0E stay with the glyph without asking for emoji; U+FE0F does ask, through
        // IsEmojiModifier.
        c.wantsEmoji |= IsEmojiModifier(cp) || flagHalf;
        // Holds for one code point only, so a joined piece does not pull in the one after it.
        joined = cp == 0x200D;
        regionalIndicators += flagHalf ? 1 : 0;
        end = next;
    }
    c.end = end;
    return c;
}

// Face choice and advance of ASCII glyphs, per face style, so a build asks
// the fonts once per distinct letter rather than once per character.
class AsciiMemo {
public:
    struct Glyph {
        const IFont* font;
        float advance;
        GlyphSource source;
    };

    // Holds a reference to the font set, and its advances would go stale if a face changed;
    // MeasureGlyphs makes a new memo for each run.
    AsciiMemo(const FontSet& fonts, float size) : _fonts(fonts), _size(size) {}

    Glyph Get(char32_t cp, FontStyle style, bool wantsEmoji) {
        // The wish for emoji is not part of the table's key. A digit in a keycap may come from the
        // fallback while the plain digit comes from the text face, so such glyphs are asked for
        // each time.
        if (cp >= 128 || wantsEmoji) return Ask(cp, style, wantsEmoji);
        const int s = static_cast<int>(style);
        if (!_ready[s]) {
            _entries[s].fill(Entry{});
            _ready[s] = true;
        }
        Entry& e = _entries[s][cp];
        if (e.known == 0) {
            const Glyph g = Ask(cp, style, false);
            e = {g.advance, static_cast<std::uint8_t>(g.source == GlyphSource::Text ? 1 : 2)};
            return g;
        }
        // An entry stores no font pointer: the style gives the text face, and the set gives the
        // fallback.
        if (e.known == 1) return {&_fonts.Face(style), e.advance, GlyphSource::Text};
        return {_fonts.Fallback(), e.advance, GlyphSource::Fallback};
    }

private:
    struct Entry {
        float advance = 0;
        std::uint8_t known = 0;  // 0 not asked yet, 1 text face, 2 fallback
    };

    Glyph Ask(char32_t cp, FontStyle style, bool wantsEmoji) const {
        // Fonts rarely have a tab; it is four spaces of the text face.
        if (cp == u'\t') {
            const IFont& face = _fonts.Face(style);
            return {&face, 4 * face.Advance(u' ', _size), GlyphSource::Text};
        }
        const FontChoice choice = _fonts.Choose(cp, style, wantsEmoji);
        return {choice.font, choice.font->Advance(cp, _size), choice.source};
    }

    const FontSet& _fonts;
    float _size;
    std::array<bool, 4> _ready{};
    std::array<std::array<Entry, 128>, 4> _entries;
};

}  // namespace

void TextLayout::Build(const RichText& text, const FontSet& fonts,
                       const TextLayoutSettings& settings) {
    assert(text.styles.size() == text.text.size());
    // Line metrics come from the regular face alone, so bold or fallback glyphs do not change the
    // line height.
    const FontMetrics metrics = fonts.Regular().Metrics(settings.fontSize);
    _ascent = metrics.ascent;
    _descent = metrics.descent;
    _lineHeight = metrics.lineHeight;
    // With linksAsPictures a glyph in a link gets at least ascent plus descent as its width, so
    // its box is no narrower than it is tall.
    MeasureGlyphs(text, fonts, settings.fontSize,
                  settings.linksAsPictures ? _ascent + _descent : 0);
    if (settings.characterSpacing != 0) AddCharacterSpacing(text, settings);
    BreakLines(settings.rect.width, settings.wrap);
    if (settings.wrap && settings.keepShortLastWord) KeepShortLastWord(settings.rect.width);
    Place(settings);
}

void TextLayout::MeasureGlyphs(const RichText& text, const FontSet& fonts, float size,
                               float linkAdvance) {
    const std::u16string& s = text.text;
    const std::size_t n = s.size();
    // Every field is written below or in Place, so no clearing.
    _characters.resize(n);
    _measures.resize(n);

    // pen counts trailing spaces, content stops after the last glyph. Two letters and a space of 6
    // pixels each give pen 18 and content 12, and the preferred width takes the 12.
    float pen = 0, content = 0;
    _preferredWidth = 0;
    const IFont* previousFont = nullptr;
    char32_t previous = 0;
    const IFont* kerningFont = nullptr;
    bool kerns = false;
    AsciiMemo memo(fonts, size);

    for (std::size_t i = 0; i < n;) {
        const CharacterStyle& style = text.styles[i];
        LaidOutCharacter& c = _characters[i];
        Measure& m = _measures[i];
        c.glyphStart = static_cast<int>(i);
        c.glyphLength = 1;
        c.link = style.link;
        c.style = style.Face();

        if (IsLineBreak(s[i])) {
            // CR LF is one break: the CR becomes an empty space before it.
            const bool crBeforeLf = s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n';
            // Breaks get a face as well, so font is set for every unit.
            c.font = &fonts.Face(c.style);
            c.source = GlyphSource::Text;
            c.isWhitespace = true;
            m = {0, 0, crBeforeLf ? kSpace : kBreak};
            // For CR LF only the LF ends the paragraph; otherwise the pair would make two lines.
            if (!crBeforeLf) {
                _preferredWidth = std::max(_preferredWidth, content);
                pen = content = 0;
                // With no previous font, the first glyph after the break gets no kerning.
                previousFont = nullptr;
            }
            ++i;
            continue;
        }

        const Cluster cluster = ReadCluster(s, i);
        const char32_t cp = cluster.codePoint;
        const std::size_t end = cluster.end;
        const AsciiMemo::Glyph glyph = memo.Get(cp, c.style, cluster.wantsEmoji);
        // HasKerning is asked again only when the face changes, not for each glyph.
        if (glyph.font != kerningFont) {
            kerningFont = glyph.font;
            kerns = glyph.font->HasKerning();
        }
        const bool space = IsBreakingSpace(cp);
        const float advance =
            style.link >= 0 && !space ? std::max(glyph.advance, linkAdvance) : glyph.advance;
        // Kerning applies only between neighbours from the same face; where the face changes it is
        // 0.
        const float kerning =
            (kerns && previousFont == glyph.font) ? glyph.font->Kerning(previous, cp, size) : 0;
        c.font = glyph.font;
        c.source = glyph.source;
        c.glyphLength = static_cast<int>(end - i);
        c.isWhitespace = space || cp == 0x00A0;
        m.advance = advance;
        m.kerning = kerning;
        m.kind = space ? kSpace : kGlyph;
        for (std::size_t j = i + 1; j < end; ++j) {
            LaidOutCharacter& tail = _characters[j];
            // The tail takes its face, style and glyphStart from the first unit, so each unit
            // leads back to it, and length 0 marks it as no glyph of its own. Only the link comes
            // from the unit itself.
            tail = c;
            tail.glyphLength = 0;
            tail.link = text.styles[j].link;
            _measures[j] = {0, 0, kContinuation};
        }

        pen += kerning + advance;
        if (!space) content = pen;
        previousFont = glyph.font;
        previous = cp;
        i = end;
    }
    // The last paragraph may have no break to close it.
    _preferredWidth = std::max(_preferredWidth, content);
}

// Tracking rides on the kerning, so a line start drops both.
void TextLayout::AddCharacterSpacing(const RichText& text, const TextLayoutSettings& settings) {
    const std::u16string_view spaced = settings.spacedCharacters;
    auto tracked = [&spaced](char16_t c) {
        return spaced.empty() || spaced.find(c) != spaced.npos;
    };
    // The kernings change here, so the preferred width is summed afresh by the rules of
    // MeasureGlyphs.
    float pen = 0, content = 0;
    _preferredWidth = 0;
    bool first = true;  // of its paragraph
    char16_t previous = 0;
    for (std::size_t i = 0; i < _measures.size(); ++i) {
        Measure& m = _measures[i];
        if (m.kind == kBreak) {
            _preferredWidth = std::max(_preferredWidth, content);
            pen = content = 0;
            first = true;
            continue;
        }
        if (m.kind == kContinuation) continue;
        // A glyph is judged by its first unit alone.
        const char16_t c = text.text[i];
        // The spacing goes on the right-hand glyph of a pair, and both must be tracked. With
        // spacing 2, three glyphs of 6 pixels and no other kerning get 0, 2 and 2, which makes the
        // width 22.
        if (!first && tracked(previous) && tracked(c)) m.kerning += settings.characterSpacing;
        pen += m.kerning + m.advance;
        if (m.kind != kSpace) content = pen;
        first = false;
        previous = c;
    }
    _preferredWidth = std::max(_preferredWidth, content);
}

void TextLayout::BreakLines(float width, bool wrap) {
    _lines.clear();
    _lineEndsParagraph.clear();
    const int n = static_cast<int>(_measures.size());
    // Empty text has no lines. Otherwise the last endLine below adds one even if nothing follows a
    // trailing break, so a letter and a newline give two lines.
    if (n == 0) return;

    int lineStart = 0;
    float pen = 0, content = 0;
    bool hasGlyph = false, afterSpace = false;
    int breakAt = -1;  // a glyph after spaces: the line may end before it
    float widthAtBreak = 0;
    auto endLine = [&](int end, float lineWidth, bool endsParagraph) {
        _lines.push_back({lineStart, end - lineStart, 0, lineWidth, 0});
        _lineEndsParagraph.push_back(endsParagraph);
        lineStart = end;
        pen = content = 0;
        hasGlyph = afterSpace = false;
        breakAt = -1;
    };

    for (int i = 0; i < n;) {
        const Measure& m = _measures[static_cast<std::size_t>(i)];
        if (m.kind == kBreak) {
            // The break unit belongs to the line it ends, so the lines together cover the whole
            // text.
            endLine(i + 1, content, true);
            ++i;
            continue;
        }
        if (m.kind == kContinuation) {
            ++i;
            continue;
        }
        // Summed as in MeasureGlyphs, so a rect as wide as the preferred
        // width takes the same numbers and fits.
        const float step = (i == lineStart ? 0 : m.kerning) + m.advance;
        if (m.kind == kSpace) {
            // Spaces never push a line over: they hang past the edge.
            pen += step;
            afterSpace = true;
            ++i;
            continue;
        }
        // Leading spaces offer no place to wrap, since the line before it would hold no glyph.
        if (afterSpace && hasGlyph) {
            breakAt = i;
            widthAtBreak = content;
        }
        afterSpace = false;
        // hasGlyph lets the first glyph of a line in however wide it is. Without that, a rect
        // narrower than one glyph would loop forever; with it, such a rect gets one glyph per
        // line.
        if (wrap && hasGlyph && pen + step > width + kFitTolerance) {
            // With 6-pixel units and a width of 20, "ab cde" reaches c with pen 18, and 24 is too
            // wide. The break point is c itself, so the first line keeps three units with width 12
            // and c starts the next.
            if (breakAt > lineStart) {
                const int next = breakAt;
                endLine(next, widthAtBreak, false);
                // Goes back to the start of the word, which is then measured again on its new line
                // without its kerning.
                i = next;
            } else {
                // One word wider than the rect: break it where it overflows.
                endLine(i, content, false);
            }
            continue;
        }
        pen += step;
        content = pen;
        hasGlyph = true;
        ++i;
    }
    endLine(n, content, true);
}

// Measures a run as if it were a line of its own, by the rules of BreakLines: no kerning on the
// first unit, and trailing spaces left out.
float TextLayout::RunWidth(int start, int end) const {
    float pen = 0, content = 0;
    for (int i = start; i < end; ++i) {
        const Measure& m = _measures[static_cast<std::size_t>(i)];
        if (m.kind == kContinuation || m.kind == kBreak) continue;
        pen += (i == start ? 0 : m.kerning) + m.advance;
        if (m.kind != kSpace) content = pen;
    }
    return content;
}

// Gives a last line of one short word company by moving the last word of the line above down to
// it. The number of lines stays the same.
void TextLayout::KeepShortLastWord(float width) {
    constexpr int kShortWord = 3;
    auto isSpace = [this](int i) { return _measures[static_cast<std::size_t>(i)].kind == kSpace; };
    for (std::size_t k = 1; k < _lines.size(); ++k) {
        // The last line of a paragraph that wrapped onto it.
        if (!_lineEndsParagraph[k] || _lineEndsParagraph[k - 1]) continue;
        TextLine& last = _lines[k];
        TextLine& before = _lines[k - 1];
        // Trailing spaces and the break itself are not part of the word.
        int end = last.firstCharacter + last.characterCount;
        while (end > last.firstCharacter &&
               (isSpace(end - 1) || _measures[static_cast<std::size_t>(end - 1)].kind == kBreak))
            --end;
        // Counted in glyphs: an emoji of several units is one.
        int glyphs = 0;
        // False for a line of nothing but spaces or a break, which is left alone.
        bool oneWord = end > last.firstCharacter;
        for (int i = last.firstCharacter; i < end && oneWord; ++i) {
            oneWord = !isSpace(i);
            glyphs += _measures[static_cast<std::size_t>(i)].kind == kGlyph ? 1 : 0;
        }
        if (!oneWord || glyphs > kShortWord) continue;
        // The start of the last word of the line before (after its last space).
        int wordEnd = before.firstCharacter + before.characterCount;
        while (wordEnd > before.firstCharacter && isSpace(wordEnd - 1)) --wordEnd;
        int wordStart = wordEnd;
        while (wordStart > before.firstCharacter && !isSpace(wordStart - 1)) --wordStart;
        if (wordStart <= before.firstCharacter) continue;  // its only word
        const int lastEnd = last.firstCharacter + last.characterCount;
        // The longer last line must still fit, because no wrapping follows this pass.
        if (RunWidth(wordStart, lastEnd) > width + kFitTolerance) continue;
        // With 6-pixel units and a width of 50, "one two ab" first wraps before "ab". The run "two
        // ab" takes 36 and fits, so the line above keeps four units with width 18 and the last
        // line gets six.
        before.characterCount = wordStart - before.firstCharacter;
        before.width = RunWidth(before.firstCharacter, wordStart);
        last.firstCharacter = wordStart;
        last.characterCount = lastEnd - wordStart;
        last.width = RunWidth(wordStart, lastEnd);
    }
}

void TextLayout::Place(const TextLayoutSettings& settings) {
    const Rect& rect = settings.rect;
    const int lineCount = static_cast<int>(_lines.size());
    const float pitch = _lineHeight * settings.lineSpacing;
    // Line spacing acts only between lines: ascent 8, descent 2, pitch 12 and three lines give 2 *
    // 12 + 10 = 34.
    _blockHeight = lineCount > 0 ? (lineCount - 1) * pitch + _ascent + _descent : 0;

    // y grows upwards, so the top edge is y + height. In the middle case a block of 34 in a rect
    // of 100 at y 0 has its top at 67 and its bottom at 33, which leaves 33 on either side.
    float blockTop = rect.y + rect.height;
    if (settings.vertical == VerticalAlignment::Middle)
        blockTop = rect.y + (rect.height + _blockHeight) * 0.5f;
    else if (settings.vertical == VerticalAlignment::Bottom)
        blockTop = rect.y + _blockHeight;

    for (int k = 0; k < lineCount; ++k) {
        TextLine& line = _lines[static_cast<std::size_t>(k)];
        line.baseline = blockTop - _ascent - k * pitch;
        // Negative when the line is wider than the rect; centred text then sticks out on both
        // sides and right-aligned text on the left.
        const float slack = rect.width - line.width;
        line.x = rect.x;
        if (settings.horizontal == HorizontalAlignment::Center)
            line.x += slack * 0.5f;
        else if (settings.horizontal == HorizontalAlignment::Right)
            line.x += slack;

        const int first = line.firstCharacter;
        const int end = first + line.characterCount;
        // Justified: the spaces between the first and the last glyph share
        // the slack; leading and trailing spaces are never stretched.
        int contentFirst = end, contentEnd = first;
        // contentFirst and contentEnd start out swapped, an empty range, so without justification
        // no space passes the stretch test below.
        float extra = 0;
        const bool justify = settings.horizontal == HorizontalAlignment::Justified &&
                             settings.wrap && !_lineEndsParagraph[static_cast<std::size_t>(k)];
        if (justify && slack > 0) {
            for (int i = first; i < end; ++i) {
                if (_measures[static_cast<std::size_t>(i)].kind != kGlyph) continue;
                contentFirst = std::min(contentFirst, i);
                contentEnd = i + 1;
            }
            int gaps = 0;
            for (int i = contentFirst; i < contentEnd; ++i)
                gaps += _measures[static_cast<std::size_t>(i)].kind == kSpace ? 1 : 0;
            // A slack of 20 over two spaces adds 10 to each. A line of one word has none to
            // stretch and stays at the left.
            if (gaps > 0) extra = slack / gaps;
        }

        const float bottom = line.baseline - _descent;
        const float top = line.baseline + _ascent;
        float pen = line.x;
        for (int i = first; i < end; ++i) {
            const std::size_t u = static_cast<std::size_t>(i);
            const Measure& m = _measures[u];
            LaidOutCharacter& c = _characters[u];
            c.line = k;
            if (m.kind == kContinuation) {
                // The glyph's first unit has a lower index, so its box is already set.
                const LaidOutCharacter& head = _characters[static_cast<std::size_t>(c.glyphStart)];
                c.bottomLeft = head.bottomLeft;
                c.topRight = head.topRight;
                continue;
            }
            // Kerning on the first unit is dropped as in BreakLines, or the glyphs would not match
            // line.width.
            if (i != first) pen += m.kerning;
            float advance = m.advance;
            if (m.kind == kSpace && i > contentFirst && i < contentEnd) advance += extra;
            c.bottomLeft = {pen, bottom};
            c.topRight = {pen + advance, top};
            pen += advance;
        }
    }
}

int TextLayout::FindCharacterAt(Vec2 p) const {
    for (const TextLine& line : _lines) {
        // Lines are tried in text order, so where two overlap or touch, the earlier one wins if it
        // has a glyph there.
        if (p.y < line.baseline - _descent || p.y > line.baseline + _ascent) continue;
        const int end = line.firstCharacter + line.characterCount;
        for (int i = line.firstCharacter; i < end; ++i) {
            const LaidOutCharacter& c = _characters[static_cast<std::size_t>(i)];
            if (c.glyphLength == 0) continue;
            // The right edge is left out, so a point where two glyphs touch belongs to the second
            // one, and a break, having no width, is never hit.
            if (p.x >= c.bottomLeft.x && p.x < c.topRight.x) return i;
        }
    }
    return -1;
}

int TextLayout::FindLinkAt(Vec2 p) const {
    const int i = FindCharacterAt(p);
    // The link is that of the glyph's first unit; -1 stands both for no character here and for one
    // outside links.
    return i < 0 ? -1 : _characters[static_cast<std::size_t>(i)].link;
}

}  // namespace Engine
