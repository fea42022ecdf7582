#pragma once
// Font metrics as text layout sees them: one face per style plus an emoji
// fallback. Only these numbers decide where characters go, so a layout is the
// same on every backend that reports the same metrics.

#include <array>
#include <cstdint>

namespace Engine {

// Vertical metrics of a face at one pixel size, in pixels. Both ascent and
// descent are distances from the baseline, so descent is positive (SDL_ttf
// reports it negative; flip it).
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;  // baseline to baseline
};

// A font face as layout needs it. Layout asks for the same code point and
// size over and over; implementations should cache per size (a flat table
// for ASCII goes a long way).
class TtfFont;

class IFont {
public:
    virtual ~IFont() = default;

    // The SDL backend's face behind this font, if it is one: the renderer
    // asks this instead of casting every frame.
    virtual const TtfFont* AsTtfFont() const { return nullptr; }

    virtual FontMetrics Metrics(float pixelSize) const = 0;
    virtual bool HasGlyph(char32_t codePoint) const = 0;
    // Pen advance in pixels; asked only for code points HasGlyph accepts,
    // except when no face of the set has the glyph (then the text face draws
    // its missing-glyph box).
    virtual float Advance(char32_t codePoint, float pixelSize) const = 0;
    // Pen adjustment between two neighbours of this face; usually negative.
    virtual bool HasKerning() const { return false; }
    virtual float Kerning(char32_t left, char32_t right, float pixelSize) const {
        (void)left;
        (void)right;
        (void)pixelSize;
        return 0;
    }
};

// The four faces of a family; also an index (bold = 1, italic = 2).
enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

constexpr FontStyle MakeFontStyle(bool bold, bool italic) {
    return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}

// Which face of a FontSet a glyph is drawn from.
enum class GlyphSource : std::uint8_t { Text, Fallback };

// The face picked for one glyph, and whether it is the fallback.
struct FontChoice {
    const IFont* font = nullptr;
    GlyphSource source = GlyphSource::Text;
};

// The faces one label draws with. Fonts are not owned: they are assets that
// live for the whole run (or, in tests, longer than the set).
class FontSet {
public:
    explicit FontSet(const IFont& regular, const IFont* fallback = nullptr);

    // nullptr removes the face. A missing style falls back: bold-italic to
    // bold, then italic, then regular; bold and italic to regular.
    void SetFace(FontStyle style, const IFont* face);
    void SetFallback(const IFont* fallback) { _fallback = fallback; }

    const IFont& Face(FontStyle style) const { return *_resolved[Index(style)]; }
    const IFont& Regular() const { return *_resolved[0]; }
    const IFont* Fallback() const { return _fallback; }

    // The styled text face when it has the glyph, else the fallback when it
    // has it, else the text face anyway. preferFallback (emoji presentation)
    // tries the fallback first.
    FontChoice Choose(char32_t codePoint, FontStyle style, bool preferFallback = false) const;

private:
    static constexpr int Index(FontStyle style) { return static_cast<int>(style); }
    void Resolve();

    std::array<const IFont*, 4> _faces{};
    std::array<const IFont*, 4> _resolved{};
    const IFont* _fallback = nullptr;
};

}  // namespace Engine
