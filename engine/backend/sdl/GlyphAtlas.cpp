#include "engine/backend/sdl/GlyphAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/backend/sdl/TtfFont.h"

namespace Engine {

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding between glyphs
}

std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.font);
    h ^= (static_cast<std::size_t>(k.codePoint) * 0x9E3779B97F4A7C15ull) +
         (static_cast<std::size_t>(k.size) << 21);
    return h;
}

namespace {
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, int pageSize)
    : _renderer(renderer), _software(IsSoftware(renderer)) {
    // A software renderer's page is a surface in memory that SDL clears
    // whole: a first frame's glyphs fit a small one (the shipped screens'
    // fit 256 square), and a start-up that touches less fresh memory is faster.
    _pageSize = pageSize > 0 ? pageSize : _software ? 256 : 1024;
}

GlyphAtlas::~GlyphAtlas() {
    Clear();
}

void GlyphAtlas::Clear() {
    for (Page& page : _pages) SDL_DestroyTexture(page.texture);
    _pages.clear();
    _glyphs.clear();
}

const AtlasGlyph& GlyphAtlas::Get(TtfFont& font, int pixelSize, char32_t codePoint) {
    const Key key{&font, pixelSize, codePoint};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    return _glyphs.emplace(key, Rasterise(font, pixelSize, codePoint)).first->second;
}

GlyphAtlas::Page* GlyphAtlas::NewPage(int size) {
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A fresh texture holds garbage on some renderers: clear it. The
    // software renderer's are surfaces, which SDL makes cleared.
    if (!_software) {
        std::vector<Uint32> zero(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
                                 0);
        SDL_UpdateTexture(texture, nullptr, zero.data(), size * 4);
    }
    const auto area = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    Page page{texture};
    page.coverage.reset(static_cast<std::uint8_t*>(std::calloc(area, 1)));
    if (!page.coverage) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    page.size = size;
    _pages.push_back(std::move(page));
    return &_pages.back();
}

bool GlyphAtlas::Place(int width, int height, Page*& page, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    x = y = 0;
    if (w > _pageSize || h > _pageSize) {
        // A glyph larger than a page gets a page of its own.
        int size = _pageSize;
        while (size < std::max(w, h)) size *= 2;
        page = NewPage(size);
        return page != nullptr;
    }
    // The shelves fill the last page of the usual size.
    page = nullptr;
    for (auto it = _pages.rbegin(); it != _pages.rend() && !page; ++it)
        if (it->size == _pageSize) page = &*it;
    if (page && page->penX + w > _pageSize) {  // next shelf
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
        page->penX = 0;
    }
    if (!page || page->shelfY + h > _pageSize) page = NewPage(_pageSize);
    if (!page) return false;
    x = page->penX;
    y = page->shelfY;
    page->penX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
    return true;
}

AtlasGlyph GlyphAtlas::Rasterise(TtfFont& font, int pixelSize, char32_t codePoint) {
    TtfFont::CountRaster();
    TtfFont::Coverage coverage;
    if (font.RenderCoverage(pixelSize, codePoint, coverage)) {
        // What SDL_ttf's blended render makes of it: white everywhere, the
        // coverage as alpha.
        _argb.resize(static_cast<std::size_t>(coverage.width) *
                     static_cast<std::size_t>(coverage.height));
        for (int y = 0; y < coverage.height; ++y)
            for (int x = 0; x < coverage.width; ++x)
                _argb[static_cast<std::size_t>(y * coverage.width + x)] =
                    0x00FFFFFFu | (std::uint32_t{coverage.pixels[y * coverage.pitch + x]} << 24);
        return Store(_argb.data(), coverage.width, coverage.width, coverage.height, -coverage.left,
                     coverage.top);
    }
    AtlasGlyph glyph;
    TTF_Font* face = font.FaceForRaster(pixelSize);
    if (!face) return glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(face, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(codePoint),
                                                      SDL_Color{255, 255, 255, 255});
    if (!rendered) return glyph;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return glyph;
    SDL_LockSurface(surface);
    // SDL_ttf puts the pen at column -minX when the glyph reaches left of it,
    // else at column 0; the baseline at the face's ascent.
    glyph = Store(static_cast<const std::uint32_t*>(surface->pixels), surface->pitch / 4,
                  surface->w, surface->h, minX < 0 ? -minX : 0, TTF_FontAscent(face));
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return glyph;
}

AtlasGlyph GlyphAtlas::Store(const std::uint32_t* argb, int pitch, int width, int height, int penX,
                             int baseline) {
    AtlasGlyph glyph;
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = argb + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return glyph;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    Page* page = nullptr;
    int ax = 0, ay = 0;
    if (!Place(w, h, page, ax, ay)) return glyph;
    const SDL_Rect dst{ax, ay, w, h};
    const std::uint32_t* first = argb + static_cast<std::ptrdiff_t>(y0) * pitch + x0;
    SDL_UpdateTexture(page->texture, &dst, first, pitch * 4);
    const int stride = page->size;
    std::uint8_t* coverage =
        page->coverage.get() + static_cast<std::size_t>(ay) * static_cast<std::size_t>(stride) + ax;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = first + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x)
            coverage[y * stride + x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    return AtlasGlyph{page->texture, ax, ay, w, h, x0 - penX, baseline - y0, coverage, stride};
}

}  // namespace Engine
