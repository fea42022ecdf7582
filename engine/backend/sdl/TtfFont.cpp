#include "engine/backend/sdl/TtfFont.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/storage/MappedFile.h"

namespace Engine {

namespace {
// Big enough that integer metrics from SDL_ttf are fine to 1/256 of an em.
constexpr int kReferenceSize = 256;
constexpr int kMaxRasterSize = 512;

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
    font->_referenceSize = strikeSize > 0 ? strikeSize : kReferenceSize;
    font->_reference = OpenFromMemory(font->_file->Bytes(), font->_referenceSize);
    if (!font->_reference) {
        error = path + ": cannot open the font: " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font->_reference, TTF_HINTING_NONE);
    font->_kerning = strikeSize == 0 && TTF_GetFontKerning(font->_reference) != 0;
    font->_ascent = static_cast<float>(TTF_FontAscent(font->_reference));
    font->_descent = static_cast<float>(-TTF_FontDescent(font->_reference));
    font->_lineSkip = static_cast<float>(TTF_FontLineSkip(font->_reference));
    font->_asciiAdvance.fill(-1);
    font->_asciiHas.fill(-1);
    return font;
}

TtfFont::~TtfFont() {
    for (auto& [size, face] : _rasterFaces) {
        if (face != _reference) TTF_CloseFont(face);
    }
    if (_reference) TTF_CloseFont(_reference);
}

FontMetrics TtfFont::Metrics(float pixelSize) const {
    const float s = Scale(pixelSize);
    return {_ascent * s, _descent * s, _lineSkip * s};
}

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
        if (!_asciiKerning) {
            _asciiKerning = std::make_unique<float[]>(128 * 128);
            std::fill_n(_asciiKerning.get(), 128 * 128, std::numeric_limits<float>::quiet_NaN());
        }
        float& slot = _asciiKerning[left * 128 + right];
        if (std::isnan(slot)) {
            ++_metricCalls;
            slot = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_reference, left, right));
        }
        value = slot;
    } else {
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

int TtfFont::RasterSizeFor(float pixelSize) const {
    if (_strike > 0) return _strike;
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxRasterSize);
}

TTF_Font* TtfFont::FaceForRaster(int pixelSize) {
    if (_strike > 0) return _reference;
    if (auto it = _rasterFaces.find(pixelSize); it != _rasterFaces.end()) return it->second;
    TTF_Font* face = OpenFromMemory(_file->Bytes(), pixelSize);
    if (face) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    _rasterFaces.emplace(pixelSize, face);
    return face;
}

}  // namespace Engine
