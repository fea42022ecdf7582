/*
 * Answers layout questions and produces glyph pixels from one mapped font file. Presence, advance
 * and kerning are asked of a single reference face, cached in its units and multiplied by Scale on
 * return, so one cached value serves every pixel size. Pixels come from SDL_ttf faces kept per
 * size, or from a separate FreeType face that RenderCellGlyph (bitmap fonts) and RenderCoverage
 * (scalable fonts) share through OpenOwnFace. All these faces read the mapped bytes in place, so
 * _file must outlive them. The const lookups fill caches without a lock, so calls on one font must
 * not overlap between threads.
 */
#include "engine/backend/sdl/TtfFont.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/storage/MappedFile.h"

namespace Engine {

namespace {
// Big enough that integer metrics from SDL_ttf are fine to 1/256 of an em.
constexpr int kReferenceSize = 256;
// Text shown larger than this is scaled up from a 512 raster: at 800 pixels TextDrawer stretches
// it by 800 / 512 = 1.5625.
constexpr int kMaxRasterSize = 512;

// What shaping hides (Unicode's default ignorable code points): SDL_ttf
// draws nothing for them, where the font may still have a glyph.
bool IsDefaultIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
           c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// The stream points at the bytes without copying them, so they must stay mapped while the font is
// open. The 1 makes SDL_ttf close the stream itself, also when opening fails.
TTF_Font* OpenFromMemory(std::string_view bytes, int size) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    return TTF_OpenFontRW(rw, 1, size);
}
}  // namespace

std::unique_ptr<TtfFont> TtfFont::Open(const std::string& path, std::string& error,
                                       int strikeSize) {
    if (!SdlRuntime::EnsureTtf(error)) return nullptr;
    std::unique_ptr<TtfFont> font(new TtfFont());
    font->_path = path;
    std::string readError;
    font->_file = MappedFile::Open(path, readError);
    if (!font->_file) {
        error = readError;
        return nullptr;
    }
    font->_strike = strikeSize;
    // A bitmap font has no outlines to open at another size, so its strike serves as the reference
    // and Scale divides by it.
    font->_referenceSize = strikeSize > 0 ? strikeSize : kReferenceSize;
    font->_reference = OpenFromMemory(font->_file->Bytes(), font->_referenceSize);
    if (!font->_reference) {
        error = path + ": cannot open the font: " + TTF_GetError();
        return nullptr;
    }
    // Unhinted, so that advances are not fitted to the pixel grid of the reference size before
    // they are scaled to others.
    TTF_SetFontHinting(font->_reference, TTF_HINTING_NONE);
    font->_kerning = strikeSize == 0 && TTF_GetFontKerning(font->_reference) != 0;
    font->_ascent = static_cast<float>(TTF_FontAscent(font->_reference));
    // SDL_ttf gives the descent as a negative number; it is kept here as a positive distance below
    // the baseline.
    font->_descent = static_cast<float>(-TTF_FontDescent(font->_reference));
    font->_lineSkip = static_cast<float>(TTF_FontLineSkip(font->_reference));
    // Zero is a valid answer in both tables, so they must be filled before the first lookup.
    font->_asciiAdvance.fill(-1);
    font->_asciiHas.fill(-1);
    return font;
}

TtfFont::~TtfFont() {
    // This body runs before the members are destroyed, so the faces close while the file is still
    // mapped. The FreeType face goes before its library, which would otherwise free it first.
    for (auto& [size, face] : _rasterFaces) {
        if (face != _reference) TTF_CloseFont(face);
    }
    if (_reference) TTF_CloseFont(_reference);
    if (_ownFace) FT_Done_Face(_ownFace);  // and its sizes
    if (_freeType) FT_Done_FreeType(_freeType);
}

// For a scalable font at 64 pixels the scale is 64 / 256 = 0.25, so a reference ascent of 240
// becomes 60.
FontMetrics TtfFont::Metrics(float pixelSize) const {
    const float s = Scale(pixelSize);
    return {_ascent * s, _descent * s, _lineSkip * s};
}

// Both ends of the range are included. Presence answers already cached may now be wrong, so both
// caches are emptied; advances do not depend on this and stay.
void TtfFont::Decline(char32_t first, char32_t last) {
    _declined.emplace_back(first, last);
    _asciiHas.fill(-1);
    _has.clear();
}

bool TtfFont::HasGlyph(char32_t codePoint) const {
    if (codePoint < 128 && _asciiHas[codePoint] >= 0) return _asciiHas[codePoint] != 0;
    if (codePoint >= 128) {
        if (auto it = _has.find(codePoint); it != _has.end()) return it->second;
    }
    // The declined ranges are applied before the answer is stored, so later hits need not look at
    // them.
    ++_metricCalls;
    bool has = TTF_GlyphIsProvided32(_reference, static_cast<Uint32>(codePoint)) != 0;
    for (const auto& [first, last] : _declined) {
        if (codePoint >= first && codePoint <= last) has = false;
    }
    if (codePoint < 128)
        _asciiHas[codePoint] = has ? 1 : 0;
    else
        _has.emplace(codePoint, has);
    return has;
}

// In reference units, not pixels. A failed lookup gives 0 and is cached like any other answer, so
// it is not asked again.
float TtfFont::ReferenceAdvance(char32_t codePoint) const {
    if (codePoint < 128 && _asciiAdvance[codePoint] >= 0) return _asciiAdvance[codePoint];
    if (codePoint >= 128) {
        if (auto it = _advance.find(codePoint); it != _advance.end()) return it->second;
    }
    ++_metricCalls;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    float result = 0;
    if (TTF_GlyphMetrics32(_reference, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY,
                           &advance) == 0)
        result = static_cast<float>(advance);
    if (codePoint < 128)
        _asciiAdvance[codePoint] = result;
    else
        _advance.emplace(codePoint, result);
    return result;
}

float TtfFont::Advance(char32_t codePoint, float pixelSize) const {
    return ReferenceAdvance(codePoint) * Scale(pixelSize);
}

float TtfFont::Kerning(char32_t left, char32_t right, float pixelSize) const {
    if (!_kerning) return 0;
    float value = 0;
    if (left < 128 && right < 128) {
        // The table takes 64 KB (128 * 128 floats), so it is allocated only when a first ASCII
        // pair is asked. Its marker is NaN because kerning is often negative and -1 would be a
        // real value.
        if (!_asciiKerning) {
            _asciiKerning = std::make_unique<float[]>(128 * 128);
            std::fill_n(_asciiKerning.get(), 128 * 128, std::numeric_limits<float>::quiet_NaN());
        }
        // One row of 128 per left character: 'A' (65) before 'V' (86) sits at 65 * 128 + 86 =
        // 8406.
        float& slot = _asciiKerning[left * 128 + right];
        if (std::isnan(slot)) {
            ++_metricCalls;
            slot = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_reference, left, right));
        }
        value = slot;
    } else {
        // The left character fills the upper 32 bits, so a pair and its reverse get different
        // keys.
        const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
        auto it = _pairKerning.find(key);
        if (it == _pairKerning.end()) {
            ++_metricCalls;
            it = _pairKerning
                     .emplace(key, static_cast<float>(
                                       TTF_GetFontKerningSizeGlyphs32(_reference, left, right)))
                     .first;
        }
        value = it->second;
    }
    return value * Scale(pixelSize);
}

// Rounds to a whole pixel size within 1 to 512: 17.6 gives 18, and 0.3 gives 1 rather than 0,
// which keeps TextDrawer's division by the raster size valid. A bitmap font gives its strike
// whatever is asked.
int TtfFont::RasterSizeFor(float pixelSize) const {
    if (_strike > 0) return _strike;
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxRasterSize);
}

TTF_Font* TtfFont::FaceForRaster(int pixelSize) {
    if (_strike > 0) return _reference;
    if (auto it = _rasterFaces.find(pixelSize); it != _rasterFaces.end()) return it->second;
    TTF_Font* face = OpenFromMemory(_file->Bytes(), pixelSize);
    // RenderCoverage loads with the matching light target; changing one without the other would
    // make the two paths draw different shapes.
    if (face) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    // A null face is stored too, so a size that failed to open is not tried again at every glyph.
    _rasterFaces.emplace(pixelSize, face);
    return face;
}

bool TtfFont::OpenOwnFace() {
    if (_ownFace || _ownFaceFailed) return _ownFace != nullptr;
    // Set ahead of the work so that every early return below leaves it set and later calls give up
    // at once; only full success clears it.
    _ownFaceFailed = true;
    const std::string_view bytes = _file->Bytes();
    if (!_freeType && FT_Init_FreeType(&_freeType) != 0) {
        _freeType = nullptr;
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(_freeType, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
        return false;
    // A bitmap font's strike as SDL_ttf picks it for the size: its index,
    // the last if past them.
    if (_strike > 0 && (face->num_fixed_sizes <= 0 ||
                        FT_Select_Size(face, std::min(_strike, face->num_fixed_sizes - 1)) != 0)) {
        FT_Done_Face(face);
        return false;
    }
    _ownFace = face;
    _ownFaceFailed = false;
    return true;
}

// Returns a surface of its own, so the picture outlives the next glyph load. Null covers a
// scalable font, a missing glyph and a picture that does not match the cell.
SDL_Surface* TtfFont::RenderCellGlyph(char32_t codePoint) {
    if (_strike <= 0 || !OpenOwnFace()) return nullptr;
    const FT_UInt index = FT_Get_Char_Index(_ownFace, static_cast<FT_ULong>(codePoint));
    if (index == 0 || FT_Load_Glyph(_ownFace, index, FT_LOAD_DEFAULT | FT_LOAD_COLOR) != 0)
        return nullptr;
    // Advances are in 1/64 pixel, so a picture 136 pixels wide must advance 136 * 64 = 8704 to
    // fill its cell. The pitch test also turns away bitmaps stored bottom-up, whose pitch is
    // negative.
    const FT_GlyphSlot slot = _ownFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    // SDL_ttf's surface is the pen's advance wide and the face's height
    // tall, the picture at the pen, its top at the ascent.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || width <= 0 || bitmap.pitch < width * 4 ||
        slot->bitmap_left != 0 || slot->advance.x != static_cast<FT_Pos>(width) * 64 ||
        height != TTF_FontHeight(_reference) || slot->bitmap_top != TTF_FontAscent(_reference))
        return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_BGRA32);
    if (!surface) return nullptr;
    // FreeType's B, G, R, A bytes, as SDL_ttf copies them.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                    bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch,
                    static_cast<std::size_t>(width) * 4);
    return surface;
}

// Draws through FreeType at a size object kept per pixel size. The pixels stay in the face's glyph
// slot and out just points at them, so the caller must copy what it wants to keep; out is
// untouched on false.
bool TtfFont::RenderCoverage(int pixelSize, char32_t codePoint, Coverage& out) {
    if (_strike > 0 || pixelSize <= 0 || IsDefaultIgnorable(codePoint)) return false;
    // This face renders nothing here: its ascent and descent are the limits the glyph is checked
    // against below.
    TTF_Font* sdlFace = FaceForRaster(pixelSize);
    if (!sdlFace || !OpenOwnFace()) return false;
    // This inserts a null for a new size. The failure paths erase it again, above all after
    // FT_Done_Size, when the next call would otherwise activate a freed size.
    FT_Size& size = _ownSizes[pixelSize];
    if (!size) {
        // SDL_ttf's size: pixelSize points at 72 dpi.
        if (FT_New_Size(_ownFace, &size) != 0) {
            _ownSizes.erase(pixelSize);
            return false;
        }
        // FT_Set_Char_Size changes whichever size is active, so the new one must be activated
        // first or another entry's size would be overwritten.
        if (FT_Activate_Size(size) != 0 ||
            FT_Set_Char_Size(_ownFace, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) {
            FT_Done_Size(size);
            _ownSizes.erase(pixelSize);
            return false;
        }
    } else if (FT_Activate_Size(size) != 0) {
        // A face has one active size at a time, and the last call may have left a different one.
        return false;
    }
    // Index 0 is the font's missing-glyph box, which is refused rather than drawn.
    const FT_UInt index = FT_Get_Char_Index(_ownFace, static_cast<FT_ULong>(codePoint));
    if (index == 0 || FT_Load_Glyph(_ownFace, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(_ownFace->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_GlyphSlot slot = _ownFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < static_cast<int>(bitmap.width))
        return false;
    const int height = static_cast<int>(bitmap.rows);
    // Rows below the baseline are the height less the top: 25 rows with a top of 20 leave 5, which
    // fits a descent of 6, while 27 rows leave 7 and are refused.
    if (slot->bitmap_top > TTF_FontAscent(sdlFace) ||
        height - slot->bitmap_top > -TTF_FontDescent(sdlFace))
        return false;
    out = Coverage{
        bitmap.buffer,   static_cast<int>(bitmap.width), height, bitmap.pitch, slot->bitmap_left,
        slot->bitmap_top};
    return true;
}

}  // namespace Engine
