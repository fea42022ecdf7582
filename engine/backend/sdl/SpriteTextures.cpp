/*
 * Turns sprites and emoji text into textures, each made on first request and then kept. Get looks
 * a sprite up by address and name, then by its emoji characters or image name, and on a miss calls
 * MakeEmoji or MakeImage; both end in FromSurface, or in Placeholder when nothing could be drawn.
 * The picture maps own the textures and surfaces, and returned references stay valid until Clear,
 * because a std::map does not move its entries. Smaller sizes are worked out with the picture, but
 * their pixels are made by Level when asked for.
 */
#include "engine/backend/sdl/SpriteTextures.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/TtfFont.h"
#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/ImageSize.h"
#include "engine/storage/Json.h"

namespace Engine {

namespace {
constexpr int kPlaceholderSize = 128;

// Parts of an emoji sequence that are glue, not glyphs of their own.
bool IsGlue(char32_t cp) {
    return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0020 && cp <= 0xE007F);
}

// First code point the face lacks, or 0.
char32_t MissingCodePoint(TTF_Font* face, std::string_view utf8) {
    const std::u16string units = Utf8ToUtf16(utf8);
    std::size_t i = 0;
    while (i < units.size()) {
        const char32_t cp = DecodeUtf16(units, i);
        if (IsGlue(cp)) continue;
        // The replacement character counts as missing even if the face has it, so text that
        // decodes to it ends as a placeholder.
        if (cp == kReplacementChar || TTF_GlyphIsProvided32(face, static_cast<Uint32>(cp)) == 0)
            return cp;
    }
    return 0;
}

// The one code point the text is, a presentation selector after it aside
// (it picks the picture the emoji font has anyway); 0 for anything more.
char32_t SingleCodePoint(std::string_view utf8) {
    // U+2764 followed by U+FE0F gives U+2764; a flag made of two code points gives 0, as does
    // empty text.
    const std::u16string units = Utf8ToUtf16(utf8);
    std::size_t i = 0;
    const char32_t first = units.empty() ? 0 : DecodeUtf16(units, i);
    if (i < units.size() && units[i] == 0xFE0F) ++i;
    return i == units.size() ? first : 0;
}

// Half size, averaging 2x2 blocks with premultiplied alpha (no dark fringes).
SDL_Surface* Halve(SDL_Surface* src) {
    // An odd side loses its last row or column: 5 becomes 2, read from 0 to 3. A side of 1 stays
    // 1, and the clamps below then read the same pixel twice.
    const int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        const Uint32* rows[2];
        for (int dy = 0; dy < 2; ++dy)
            rows[dy] =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                std::min(src->h - 1, y * 2 + dy) * src->pitch);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(src->w - 1, x * 2), x1 = std::min(src->w - 1, x * 2 + 1);
            const Uint32 block[4] = {rows[0][x0], rows[0][x1], rows[1][x0], rows[1][x1]};
            unsigned a = 0, r = 0, g = 0, b = 0;
            for (const Uint32 p : block) a += p >> 24;
            // Four clear pixels have no colour to average, and the last branch would divide by
            // zero.
            if (a == 0) {
                out[x] = 0;
            } else if (a == 4 * 255) {
                // Opaque: the weights cancel.
                for (const Uint32 p : block) {
                    r += (p >> 16) & 0xff;
                    g += (p >> 8) & 0xff;
                    b += p & 0xff;
                }
                out[x] = 0xff000000u | ((r / 4) << 16) | ((g / 4) << 8) | (b / 4);
            } else {
                for (const Uint32 p : block) {
                    const unsigned pa = p >> 24;
                    r += ((p >> 16) & 0xff) * pa;
                    g += ((p >> 8) & 0xff) * pa;
                    b += (p & 0xff) * pa;
                }
                // Colour is weighted by alpha: one opaque red pixel beside three clear ones gives
                // alpha 64 and red still 255, not a quarter of it.
                out[x] = (((a + 2) / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
            }
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
    return dst;
}

void FillRoundedSquare(SDL_Surface* surface, int radius, Uint32 argb) {
    SDL_LockSurface(surface);
    const int w = surface->w, h = surface->h;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            // The nearest point of an inner rectangle, which for side 128 and radius 25 spans 25
            // to 102. Pixel (0, 60) is 25 away from it and painted; (0, 0) is 25 off both ways,
            // 1250 against 625, and left as it was. The radius must be small enough to leave an
            // inner rectangle, as std::clamp needs its bounds in order.
            const int cx = std::clamp(x, radius, w - 1 - radius),
                      cy = std::clamp(y, radius, h - 1 - radius);
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= radius * radius) row[x] = argb;
        }
    }
    SDL_UnlockSurface(surface);
}

std::string CodePointName(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}
}  // namespace

int Picture::LevelFor(float drawnWidth, float drawnHeight) const {
    // A 136-pixel picture has levels 136, 68, 34 and 17; drawn at 40 it uses the 68 one. An unused
    // level has width 0 and ends the search, and anything drawn above full size gets level 0.
    int level = 0;
    while (level + 1 < kLevels && widths[level + 1] > 0 && widths[level + 1] >= drawnWidth &&
           heights[level + 1] >= drawnHeight)
        ++level;
    return level;
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, FontLibrary& fonts, AssetStore& assets)
    : _renderer(renderer), _fonts(fonts), _assets(assets) {}

SpriteTextures::~SpriteTextures() {
    // The renderer must still exist here, since SDL frees a renderer's textures along with it.
    Clear();
}

void SpriteTextures::Clear() {
    for (auto* map : {&_emoji, &_images}) {
        for (auto& [name, picture] : *map) {
            for (SDL_Texture* t : picture.levels) {
                if (t) SDL_DestroyTexture(t);
            }
            if (picture.pixels) SDL_FreeSurface(picture.pixels);
            for (const Picture::Scaled& scaled : picture.scaled) {
                if (scaled.texture) SDL_DestroyTexture(scaled.texture);
                if (scaled.pixels) SDL_FreeSurface(scaled.pixels);
            }
        }
        map->clear();
    }
    // These entries point into the two maps just emptied.
    _bySprite.clear();
    // SoftwareBlitter compares this number to drop what it read from the freed surfaces.
    ++_generation;
}

const Picture& SpriteTextures::Get(const Sprite& sprite) {
    if (auto it = _bySprite.find(&sprite);
        it != _bySprite.end() && it->second.name == sprite.name) {
        const Picture& known = *it->second.picture;
        // The size is compared on a cache hit too, so a sprite whose size differs from the
        // picture's is reported again.
        if (sprite.width != known.Width() || sprite.height != known.Height())
            _assets.SetSpriteSize(sprite, known.Width(), known.Height());
        return known;
    }
    const Picture* picture = nullptr;
    if (sprite.kind == SpriteKind::Emoji) {
        // Keyed by characters, so sprites with the same emoji share one picture, also with emoji
        // asked for through Emoji.
        auto it = _emoji.find(sprite.emoji);
        picture = it != _emoji.end() ? &it->second : &MakeEmoji(sprite.emoji, sprite.name);
    } else {
        auto it = _images.find(sprite.name);
        picture = it != _images.end() ? &it->second : &MakeImage(sprite);
    }
    if (sprite.width != picture->Width() || sprite.height != picture->Height())
        _assets.SetSpriteSize(sprite, picture->Width(), picture->Height());
    _bySprite.insert_or_assign(&sprite, Known{picture, sprite.name});
    return *picture;
}

const Picture& SpriteTextures::Emoji(std::string_view characters) {
    if (auto it = _emoji.find(characters); it != _emoji.end()) return it->second;
    std::string key(characters);
    return MakeEmoji(key, "emoji:" + key);
}

// Stores a picture whatever happens, so a failing emoji is warned about once and not tried again
// before Clear.
const Picture& SpriteTextures::MakeEmoji(const std::string& characters,
                                         const std::string& spriteName) {
    Picture picture;
    bool made = false;
    if (_fonts.IsLoaded()) {
        TTF_Font* face = _fonts.Emoji().FaceForRaster(_fonts.Emoji().StrikeSize());
        std::string drawn;
        // When the font library has one code point for the whole sequence, that is drawn instead
        // of the characters.
        if (const char32_t joined = _fonts.JoinedEmoji(characters))
            AppendUtf8(drawn, joined);
        else
            drawn = characters;
        const char32_t missing = drawn.empty() ? kReplacementChar : MissingCodePoint(face, drawn);
        if (missing != 0) {
            Log::Warning("emoji sprite " + spriteName + ": the emoji font has no glyph for " +
                         CodePointName(missing) + "; drawing a placeholder");
        } else {
            TtfFont::CountRaster();
            ++_emojiRenders;
            const char32_t single = SingleCodePoint(drawn);
            // A lone code point is tried as a cell glyph first; longer sequences, and a cell glyph
            // that fails, go through SDL_ttf's text rendering.
            SDL_Surface* surface = single ? _fonts.Emoji().RenderCellGlyph(single) : nullptr;
            if (!surface)
                surface =
                    TTF_RenderUTF8_Blended(face, drawn.c_str(), SDL_Color{255, 255, 255, 255});
            if (surface) {
                picture = FromSurface(surface);
                SDL_FreeSurface(surface);
                made = picture.levels[0] != nullptr;
            }
            if (!made)
                Log::Warning("emoji sprite " + spriteName + ": cannot render it (" +
                             TTF_GetError() + "); drawing a placeholder");
        }
    } else {
        Log::Warning("emoji sprite " + spriteName +
                     ": no emoji font is loaded; drawing a placeholder");
    }
    if (!made) picture = Placeholder();
    // The copy in the map takes over the raw pointers; Picture has no destructor, so the local one
    // frees nothing.
    return _emoji.emplace(characters, picture).first->second;
}

SDL_Surface* SpriteTextures::LoadSurface(const Sprite& sprite, const std::string& path,
                                         bool quiet) {
    std::string bytes, error;
    if (!ReadTextFile(path, bytes, error)) {
        if (!quiet)
            Log::Warning("image sprite " + sprite.name + ": " + error + "; drawing a placeholder");
        return nullptr;
    }
    // Judged by its header first: decoding an oversized picture is what costs.
    int width = 0, height = 0;
    std::string tooBig;
    // If the header gives no size, tooBig stays empty and the decoder has the say; the decoded
    // size is then checked as well.
    if (PngSize(bytes, width, height)) tooBig = ImageSizeProblem(path, width, height);
    SDL_Surface* surface = nullptr;
    if (tooBig.empty()) {
        surface = DecodePng(bytes, error);
        if (!surface) {
            Log::Warning("image sprite " + sprite.name + ": " + path + ": " + error +
                         "; drawing a placeholder");
            return nullptr;
        }
        tooBig = ImageSizeProblem(path, surface->w, surface->h);
    }
    if (!tooBig.empty()) {
        if (surface) SDL_FreeSurface(surface);
        if (!quiet)
            Log::Warning("image sprite " + sprite.name + ": " + tooBig + "; drawing a placeholder");
        return nullptr;
    }
    return surface;
}

const Picture& SpriteTextures::MakeImage(const Sprite& sprite) {
    Picture picture;
    const std::string path = _assets.ResolvePath(sprite);
    if (SDL_Surface* surface = LoadSurface(sprite, path, false)) {
        picture = FromSurface(surface);
        SDL_FreeSurface(surface);
    }
    if (!picture.levels[0]) {
        picture = Placeholder();
    } else {
        // Only a real image gets its smaller scales, and a file that cannot be loaded leaves its
        // slot empty. scaled has two slots, so kImageScales may not exceed 3.
        for (int scale = 1; scale < AssetStore::kImageScales; ++scale) {
            SDL_Surface* surface =
                LoadSurface(sprite, AssetStore::ImageScalePath(path, scale), true);
            if (!surface) continue;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
            if (!argb) continue;
            Picture::Scaled& out = picture.scaled[static_cast<std::size_t>(scale - 1)];
            out.texture = SDL_CreateTextureFromSurface(_renderer, argb);
            if (out.texture) {
                SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
                out.width = argb->w;
                out.height = argb->h;
                // Ownership passes to the picture, and Clear frees it later; without a texture the
                // surface is freed at once and the slot stays empty.
                out.pixels = argb;
            } else {
                SDL_FreeSurface(argb);
            }
        }
    }
    return _images.emplace(sprite.name, picture).first->second;
}

// Gives back both texture and pixel copy, or an empty picture, which callers recognise by its null
// level 0. The source stays the caller's to free.
Picture SpriteTextures::FromSurface(SDL_Surface* source) {
    Picture picture;
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!pixels) return picture;
    SDL_Texture* texture = MakeTexture(pixels);
    if (!texture) {
        SDL_FreeSurface(pixels);
        return picture;
    }
    picture.levels[0] = texture;
    picture.pixels = pixels;
    // The sizes Halve gives, halving while both sides are at least 16.
    int w = pixels->w, h = pixels->h;
    // A 40x20 picture gets 40x20 and 20x10 and stops there, because 10 is below 16; the other
    // sizes stay 0, where LevelFor ends.
    for (int level = 0; level < Picture::kLevels; ++level) {
        picture.widths[level] = w;
        picture.heights[level] = h;
        if (w < 16 || h < 16) break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return picture;
}

SDL_Texture* SpriteTextures::Level(const Picture& picture, int level) {
    if (picture.levels[level] || level == 0 || !picture.pixels) return picture.levels[level];
    SDL_Surface* current = nullptr;
    // Starts from full size and keeps only the last step: level 3 of a 136-pixel picture goes
    // through 68 and 34 to 17. picture.pixels belongs to the picture, so just the surfaces made
    // here are freed.
    for (int n = 1; n <= level; ++n) {
        SDL_Surface* next = Halve(current ? current : picture.pixels);
        if (current) SDL_FreeSurface(current);
        current = next;
        if (!current) return nullptr;
    }
    // A failure leaves the slot null, so the next call tries again.
    picture.levels[level] = MakeTexture(current);
    SDL_FreeSurface(current);
    return picture.levels[level];
}

SDL_Texture* SpriteTextures::MakeTexture(SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// Builds a new picture per call: Clear frees the pointers of each map entry, so a shared one would
// be freed twice.
Picture SpriteTextures::Placeholder() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSize, kPlaceholderSize, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return {};
    // FillRoundedSquare leaves the corners untouched, so they must be transparent beforehand.
    SDL_FillRect(surface, nullptr, 0);
    FillRoundedSquare(surface, kPlaceholderSize / 5, 0xFF9A9A9Au);
    if (_fonts.IsLoaded()) {
        if (TTF_Font* face = _fonts.Regular().FaceForRaster(kPlaceholderSize * 3 / 4)) {
            if (SDL_Surface* mark =
                    TTF_RenderUTF8_Blended(face, "?", SDL_Color{255, 255, 255, 255})) {
                SDL_Rect dst{(kPlaceholderSize - mark->w) / 2, (kPlaceholderSize - mark->h) / 2,
                             mark->w, mark->h};
                // Blending keeps the grey around the strokes instead of replacing it with the
                // mark's clear pixels.
                SDL_SetSurfaceBlendMode(mark, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(mark, nullptr, surface, &dst);
                SDL_FreeSurface(mark);
            }
        }
    }
    Picture picture = FromSurface(surface);
    SDL_FreeSurface(surface);
    picture.placeholder = true;
    return picture;
}

}  // namespace Engine
