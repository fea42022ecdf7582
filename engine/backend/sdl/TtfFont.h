#pragma once
// TtfFont: an IFont read from a font file with SDL_ttf. Metrics come from one
// reference face and are scaled to the size asked, so layout is the same for
// every size, headless or windowed. Glyph bitmaps are rasterised from faces
// opened per pixel size (scalable fonts) or from the one fixed strike of a
// bitmap font (the colour emoji font), which the drawing side scales.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/text/Font.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_SizeRec_;

namespace Engine {

class MappedFile;

class TtfFont final : public IFont {
public:
    const TtfFont* AsTtfFont() const override { return this; }
    // strikeSize 0: a scalable font. Otherwise a bitmap font that only opens
    // at that pixel size (109 for Noto Color Emoji). Returns nullptr and an
    // error naming the file on failure.
    static std::unique_ptr<TtfFont> Open(const std::string& path, std::string& error,
                                         int strikeSize = 0);
    ~TtfFont() override;
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    FontMetrics Metrics(float pixelSize) const override;
    bool HasGlyph(char32_t codePoint) const override;
    float Advance(char32_t codePoint, float pixelSize) const override;
    bool HasKerning() const override { return _kerning; }
    float Kerning(char32_t left, char32_t right, float pixelSize) const override;

    // Code points this face declines although it has them, so that the
    // fallback draws them (the text face leaves pictographs to the emoji font).
    void Decline(char32_t first, char32_t last);

    const std::string& Path() const { return _path; }
    bool IsBitmap() const { return _strike > 0; }
    int StrikeSize() const { return _strike; }

    // Drawing side. The face to rasterise at a pixel size (the strike for a
    // bitmap font); opened on first use and kept.
    TTF_Font* FaceForRaster(int pixelSize);
    int RasterSizeFor(float pixelSize) const;
    // A bitmap font's picture of one code point, straight from FreeType, in
    // the ARGB8888 surface SDL_ttf would render for it alone (the caller
    // frees it). None when the picture does not fill the strike's cell
    // exactly (SDL_ttf would pad and place it): render through SDL_ttf then.
    // SDL_ttf's way shapes the text first, which decodes the picture twice more.
    SDL_Surface* RenderCellGlyph(char32_t codePoint);

    // A scalable font's glyph at a pixel size as SDL_ttf renders it (light
    // hinting), straight from FreeType: its coverage, and where its top-left
    // pixel sits from the pen on the baseline (y up). The pixels last until
    // the next call. False when SDL_ttf would move it (ink above the face's
    // ascent or below its descent) or FreeType fails: render through SDL_ttf
    // then. SDL_ttf's way shapes the glyph and loads it twice.
    struct Coverage {
        const std::uint8_t* pixels = nullptr;
        int width = 0, height = 0, pitch = 0;
        int left = 0, top = 0;
    };
    bool RenderCoverage(int pixelSize, char32_t codePoint, Coverage& out);

    // Calls into SDL_ttf that rasterised something (tests check the caches).
    static std::uint64_t RasterCalls() { return _rasterCalls; }
    static void CountRaster() { ++_rasterCalls; }
    // Calls into SDL_ttf that looked a metric up (glyph presence, advance,
    // kerning pair): each is made once per face and kept.
    static std::uint64_t MetricCalls() { return _metricCalls; }

private:
    TtfFont() = default;
    float Scale(float pixelSize) const { return pixelSize / static_cast<float>(_referenceSize); }
    float ReferenceAdvance(char32_t codePoint) const;

    std::string _path;
    std::unique_ptr<MappedFile> _file;  // SDL_ttf reads from this memory
    int _strike = 0;
    int _referenceSize = 0;
    TTF_Font* _reference = nullptr;
    bool _kerning = false;
    float _ascent = 0, _descent = 0, _lineSkip = 0;  // at the reference size
    std::vector<std::pair<char32_t, char32_t>> _declined;
    std::map<int, TTF_Font*> _rasterFaces;
    // FreeType's own face on the same bytes, opened on first use, and its
    // sizes by pixel size (a bitmap font's strike is the face's own size).
    bool OpenOwnFace();
    FT_LibraryRec_* _freeType = nullptr;
    FT_FaceRec_* _ownFace = nullptr;
    bool _ownFaceFailed = false;
    std::map<int, FT_SizeRec_*> _ownSizes;

    // Caches: ASCII in flat tables, the rest in maps. -1: not asked yet.
    mutable std::array<float, 128> _asciiAdvance;
    mutable std::array<std::int8_t, 128> _asciiHas;
    mutable std::unordered_map<char32_t, float> _advance;
    mutable std::unordered_map<char32_t, bool> _has;
    mutable std::unique_ptr<float[]> _asciiKerning;  // 128 x 128, NaN: not asked
    mutable std::unordered_map<std::uint64_t, float> _pairKerning;

    static inline std::uint64_t _rasterCalls = 0;
    static inline std::uint64_t _metricCalls = 0;
};

}  // namespace Engine
