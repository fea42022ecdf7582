/*
 * Answers font queries from lists that the setters fill, scanning them in order and multiplying
 * the stored factors by the pixel size.
 */
#include "engine/text/FixedMetricsFont.h"

namespace Engine {

void FixedMetricsFont::SetOnly(std::vector<std::pair<char32_t, char32_t>> ranges) {
    _only = std::move(ranges);
}

void FixedMetricsFont::SetAdvance(char32_t codePoint, float factor) {
    // Overwrites an existing entry, so a code point has at most one and the last call counts.
    for (auto& [cp, f] : _advances) {
        if (cp == codePoint) {
            f = factor;
            return;
        }
    }
    _advances.emplace_back(codePoint, factor);
}

void FixedMetricsFont::SetKerning(char32_t left, char32_t right, float factor) {
    _kerning.push_back({left, right, factor});
}

// At 20 pixels the default factors give ascent 16, descent 4 and line height 24.
FontMetrics FixedMetricsFont::Metrics(float pixelSize) const {
    return {_factors.ascent * pixelSize, _factors.descent * pixelSize,
            _factors.lineHeight * pixelSize};
}

bool FixedMetricsFont::InRanges(const std::vector<std::pair<char32_t, char32_t>>& ranges,
                                char32_t cp) {
    // Both ends are inclusive, so a single code point is a range with equal ends.
    for (const auto& [first, last] : ranges)
        if (cp >= first && cp <= last) return true;
    return false;
}

bool FixedMetricsFont::HasGlyph(char32_t codePoint) const {
    // An empty _only list means no restriction; a code point in both lists counts as missing.
    if (!_only.empty() && !InRanges(_only, codePoint)) return false;
    return !InRanges(_missing, codePoint);
}

float FixedMetricsFont::Advance(char32_t codePoint, float pixelSize) const {
    for (const auto& [cp, factor] : _advances)
        if (cp == codePoint) return factor * pixelSize;
    return _factors.advance * pixelSize;
}

float FixedMetricsFont::Kerning(char32_t left, char32_t right, float pixelSize) const {
    for (const Pair& p : _kerning)
        if (p.left == left && p.right == right) return p.factor * pixelSize;
    return 0;
}

}  // namespace Engine
