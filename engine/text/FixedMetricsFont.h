#pragma once
// A font whose metrics are simple multiples of the pixel size, for tests and
// benchmarks: layouts built with it have exact, predictable numbers.

#include "engine/text/Font.h"

#include <utility>
#include <vector>

namespace Engine {

// Metrics of a FixedMetricsFont as fractions of the pixel size.
struct FixedFontFactors {
    float advance = 0.6f;
    float ascent = 0.8f;
    float descent = 0.2f;
    float lineHeight = 1.2f;
};

// Every glyph as wide as every other unless told otherwise; no file, no
// rasteriser, so headless tests get the same numbers everywhere.
class FixedMetricsFont final : public IFont {
public:
    FixedMetricsFont() = default;
    explicit FixedMetricsFont(FixedFontFactors factors) : _factors(factors) {}

    // Code points this face pretends not to have (so a fallback gets them).
    void AddMissing(char32_t codePoint) { AddMissingRange(codePoint, codePoint); }
    void AddMissingRange(char32_t first, char32_t last) { _missing.emplace_back(first, last); }
    // The reverse: a face that has only these (an emoji face, say).
    void SetOnly(std::vector<std::pair<char32_t, char32_t>> ranges);
    // Per-code-point advance factor, for narrow spaces or wide letters.
    void SetAdvance(char32_t codePoint, float factor);
    void SetKerning(char32_t left, char32_t right, float factor);

    FontMetrics Metrics(float pixelSize) const override;
    bool HasGlyph(char32_t codePoint) const override;
    float Advance(char32_t codePoint, float pixelSize) const override;
    bool HasKerning() const override { return !_kerning.empty(); }
    float Kerning(char32_t left, char32_t right, float pixelSize) const override;

private:
    struct Pair {
        char32_t left, right;
        float factor;
    };
    static bool InRanges(const std::vector<std::pair<char32_t, char32_t>>& ranges, char32_t cp);

    FixedFontFactors _factors;
    std::vector<std::pair<char32_t, char32_t>> _missing;
    std::vector<std::pair<char32_t, char32_t>> _only;
    std::vector<std::pair<char32_t, float>> _advances;
    std::vector<Pair> _kerning;
};

}  // namespace Engine
