#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cassert>

namespace Engine {

namespace {

// Overflow smaller than this still fits, so a rect exactly as wide as the
// preferred width never wraps.
constexpr float kFitTolerance = 1e-3f;

enum Kind : char16_t { kGlyph, kSpace, kBreak, kContinuation };

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// One code point at i; length gets 1 or 2. A lone surrogate reads as U+FFFD.
char32_t DecodeAt(const std::u16string& s, std::size_t i, std::size_t& length) {
    const char16_t u = s[i];
    length = 1;
    if (IsHighSurrogate(u)) {
        if (i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            length = 2;
            return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
        }
        return 0xFFFD;
    }
    if (IsLowSurrogate(u)) return 0xFFFD;
    return u;
}

bool IsRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

// Code points that only make sense glued to the glyph before them and ask
// for the colour emoji form of it.
bool IsEmojiModifier(char32_t cp) {
    return cp == 0xFE0F || cp == 0x20E3 || cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

bool IsLineBreak(char16_t u) { return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029; }

bool IsBreakingSpace(char32_t cp) { return cp == u' ' || cp == u'\t' || cp == 0x3000; }

}  // namespace

void TextLayout::Build(const RichText& text, const FontSet& fonts,
                       const TextLayoutSettings& settings) {
    assert(text.styles.size() == text.text.size());
    const FontMetrics metrics = fonts.Regular().Metrics(settings.fontSize);
    _ascent = metrics.ascent;
    _descent = metrics.descent;
    _lineHeight = metrics.lineHeight;
    MeasureGlyphs(text, fonts, settings.fontSize);
    BreakLines(settings.rect.width, settings.wrap);
    Place(settings);
}

void TextLayout::MeasureGlyphs(const RichText& text, const FontSet& fonts, float size) {
    const std::u16string& s = text.text;
    const std::size_t n = s.size();
    _characters.assign(n, LaidOutCharacter{});
    _measures.assign(n, Measure{});

    float pen = 0, content = 0;
    _preferredWidth = 0;
    const IFont* previousFont = nullptr;
    char32_t previous = 0;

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
            c.font = &fonts.Face(c.style);
            c.isWhitespace = true;
            m.unit = crBeforeLf ? kSpace : kBreak;
            if (!crBeforeLf) {
                _preferredWidth = std::max(_preferredWidth, content);
                pen = content = 0;
                previousFont = nullptr;
            }
            ++i;
            continue;
        }

        std::size_t length = 0;
        const char32_t cp = DecodeAt(s, i, length);
        // Gather an emoji cluster: modifiers, joined pieces, flag pairs.
        std::size_t end = i + length;
        bool wantsEmoji = false;
        bool joined = false;
        int regionalIndicators = IsRegionalIndicator(cp) ? 1 : 0;
        while (end < n && !IsLineBreak(s[end])) {
            std::size_t nextLength = 0;
            const char32_t next = DecodeAt(s, end, nextLength);
            const bool flagHalf = regionalIndicators == 1 && IsRegionalIndicator(next);
            const bool variation = next >= 0xFE00 && next <= 0xFE0F;
            const bool glue = variation || IsEmojiModifier(next) || flagHalf ||
                              (joined && !IsBreakingSpace(next));
            if (!glue) break;
            wantsEmoji |= IsEmojiModifier(next) || flagHalf;
            joined = next == 0x200D;
            regionalIndicators += flagHalf ? 1 : 0;
            end += nextLength;
        }

        const FontChoice choice = fonts.Choose(cp, c.style, wantsEmoji);
        const bool space = IsBreakingSpace(cp);
        const float advance = cp == u'\t' ? 4 * choice.font->Advance(u' ', size)
                                          : choice.font->Advance(cp, size);
        const float kerning = (previousFont == choice.font && choice.font->HasKerning())
                                  ? choice.font->Kerning(previous, cp, size)
                                  : 0;
        c.font = choice.font;
        c.source = choice.source;
        c.glyphLength = static_cast<int>(end - i);
        c.isWhitespace = space || cp == 0x00A0;
        m.advance = advance;
        m.kerning = kerning;
        m.unit = space ? kSpace : kGlyph;
        for (std::size_t j = i + 1; j < end; ++j) {
            LaidOutCharacter& tail = _characters[j];
            tail = c;
            tail.glyphLength = 0;
            tail.link = text.styles[j].link;
            _measures[j].unit = kContinuation;
        }

        pen += kerning + advance;
        if (!space) content = pen;
        previousFont = choice.font;
        previous = cp;
        i = end;
    }
    _preferredWidth = std::max(_preferredWidth, content);
}

void TextLayout::BreakLines(float width, bool wrap) {
    _lines.clear();
    _lineEndsParagraph.clear();
    const int n = static_cast<int>(_measures.size());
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
        if (m.unit == kBreak) {
            endLine(i + 1, content, true);
            ++i;
            continue;
        }
        if (m.unit == kContinuation) {
            ++i;
            continue;
        }
        const float kerning = i == lineStart ? 0 : m.kerning;
        if (m.unit == kSpace) {
            // Spaces never push a line over: they hang past the edge.
            pen += kerning + m.advance;
            afterSpace = true;
            ++i;
            continue;
        }
        if (afterSpace && hasGlyph) {
            breakAt = i;
            widthAtBreak = content;
        }
        afterSpace = false;
        if (wrap && hasGlyph && pen + kerning + m.advance > width + kFitTolerance) {
            if (breakAt > lineStart) {
                const int next = breakAt;
                endLine(next, widthAtBreak, false);
                i = next;
            } else {
                // One word wider than the rect: break it where it overflows.
                endLine(i, content, false);
            }
            continue;
        }
        pen += kerning + m.advance;
        content = pen;
        hasGlyph = true;
        ++i;
    }
    endLine(n, content, true);
}

void TextLayout::Place(const TextLayoutSettings& settings) {
    const Rect& rect = settings.rect;
    const int lineCount = static_cast<int>(_lines.size());
    const float pitch = _lineHeight * settings.lineSpacing;
    _blockHeight = lineCount > 0 ? (lineCount - 1) * pitch + _ascent + _descent : 0;

    float blockTop = rect.y + rect.height;
    if (settings.vertical == VerticalAlignment::Middle)
        blockTop = rect.y + (rect.height + _blockHeight) * 0.5f;
    else if (settings.vertical == VerticalAlignment::Bottom)
        blockTop = rect.y + _blockHeight;

    for (int k = 0; k < lineCount; ++k) {
        TextLine& line = _lines[static_cast<std::size_t>(k)];
        line.baseline = blockTop - _ascent - k * pitch;
        const float slack = rect.width - line.width;
        line.x = rect.x;
        if (settings.horizontal == HorizontalAlignment::Center)
            line.x += slack * 0.5f;
        else if (settings.horizontal == HorizontalAlignment::Right)
            line.x += slack;

        const int first = line.firstCharacter;
        const int end = first + line.characterCount;
        // Content: from the first to the last glyph; spaces outside it are
        // leading or trailing and are never stretched.
        int contentFirst = end, contentEnd = first, gaps = 0;
        for (int i = first; i < end; ++i) {
            if (_measures[static_cast<std::size_t>(i)].unit != kGlyph) continue;
            contentFirst = std::min(contentFirst, i);
            contentEnd = i + 1;
        }
        float extra = 0;
        const bool justify = settings.horizontal == HorizontalAlignment::Justified &&
                             settings.wrap && !_lineEndsParagraph[static_cast<std::size_t>(k)];
        if (justify && slack > 0) {
            for (int i = contentFirst; i < contentEnd; ++i)
                gaps += _measures[static_cast<std::size_t>(i)].unit == kSpace ? 1 : 0;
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
            if (m.unit == kContinuation) {
                const LaidOutCharacter& head = _characters[static_cast<std::size_t>(c.glyphStart)];
                c.bottomLeft = head.bottomLeft;
                c.topRight = head.topRight;
                continue;
            }
            if (i != first) pen += m.kerning;
            float advance = m.advance;
            if (m.unit == kSpace && i > contentFirst && i < contentEnd) advance += extra;
            c.bottomLeft = {pen, bottom};
            c.topRight = {pen + advance, top};
            pen += advance;
        }
    }
}

int TextLayout::FindCharacterAt(Vec2 p) const {
    for (const TextLine& line : _lines) {
        if (p.y < line.baseline - _descent || p.y > line.baseline + _ascent) continue;
        const int end = line.firstCharacter + line.characterCount;
        for (int i = line.firstCharacter; i < end; ++i) {
            const LaidOutCharacter& c = _characters[static_cast<std::size_t>(i)];
            if (c.glyphLength == 0) continue;
            if (p.x >= c.bottomLeft.x && p.x < c.topRight.x) return i;
        }
    }
    return -1;
}

int TextLayout::FindLinkAt(Vec2 p) const {
    const int i = FindCharacterAt(p);
    return i < 0 ? -1 : _characters[static_cast<std::size_t>(i)].link;
}

}  // namespace Engine
