/*
 * Draws rectangles, glyphs and sprite pixels by writing into the 32-bit surface that a software
 * renderer also targets. A drawing method cuts its area to the clip and the surface with ClipSpan,
 * calls BeforeDirect so that whatever SDL still has queued lands first, and then writes row by
 * row. SdlDrew raises the flag that BeforeDirect checks and clears, so it has to be called
 * whenever SDL was given something to draw. A surface must be set before drawing; CanFill and
 * WhollyInside may be asked without one and answer false.
 */
#include "engine/backend/sdl/SoftwareBlitter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/RenderPass.h"
#include "engine/backend/sdl/SpriteTextures.h"

namespace Engine {

namespace {
// The part of [x0, x1) x [y0, y1) inside the clip and the surface.
bool ClipSpan(int& x0, int& y0, int& x1, int& y1, bool clipOn, float cx0, float cy0, float cx1,
              float cy1, int w, int h) {
    // Float clip edges are truncated, so a clip from 10.7 to 20.9 admits pixels 10 to 19.
    if (clipOn) {
        x0 = std::max(x0, static_cast<int>(cx0));
        y0 = std::max(y0, static_cast<int>(cy0));
        x1 = std::min(x1, static_cast<int>(cx1));
        y1 = std::min(y1, static_cast<int>(cy1));
    }
    // Cutting to the surface as well keeps later row and column access inside its memory, whatever
    // the clip says.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w);
    y1 = std::min(y1, h);
    return x1 > x0 && y1 > y0;
}

// The pitch counts bytes and may exceed four per pixel of width, so the step is taken on a byte
// pointer.
Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Modulation and straight-alpha "over" on ARGB8888, as SDL's blend mode
// does it, for one pixel already modulated.
inline Uint32 Over(Uint32 d, unsigned r, unsigned g, unsigned b, unsigned a) {
    // Adding 127 rounds to nearest: red 200 at alpha 128 over red 100 gives (25600 + 12700 + 127)
    // / 255 = 150. The colour passed in must not be premultiplied.
    const unsigned inv = 255 - a;
    const unsigned outR = (r * a + ((d >> 16) & 0xff) * inv + 127) / 255;
    const unsigned outG = (g * a + ((d >> 8) & 0xff) * inv + 127) / 255;
    const unsigned outB = (b * a + (d & 0xff) * inv + 127) / 255;
    const unsigned outA = a + ((d >> 24) * inv + 127) / 255;
    return (outA << 24) | (outR << 16) | (outG << 8) | outB;
}
}  // namespace

SoftwareBlitter::SoftwareBlitter(SDL_Renderer* renderer, const SpriteTextures& sprites,
                                 const Clip& clip)
    : _renderer(renderer), _sprites(sprites), _current(clip) {}

void SoftwareBlitter::BeforeDirect() {
    if (!_sdlPending) return;
    SDL_RenderFlush(_renderer);
    _sdlPending = false;
}

void SoftwareBlitter::DirectFill(const SDL_FRect& dst, const SDL_Color& c) {
    // Both edges are rounded, not the width, so fills that share an edge neither overlap nor leave
    // a gap: x 0.4 with width 10.4 covers pixels 0 to 10, and a neighbour starting at 10.8 begins
    // at 11.
    int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
    int x1 = static_cast<int>(std::lround(dst.x + dst.w)),
        y1 = static_cast<int>(std::lround(dst.y + dst.h));
    if (!ClipSpan(x0, y0, x1, y1, _current.on, _current.x0, _current.y0, _current.x1, _current.y1,
                  _direct->w, _direct->h))
        return;
    BeforeDirect();
    if (c.a < 255) {
        // SDL's blended fill truncates each product on its own, unlike its
        // blended copy (Over).
        const unsigned a = c.a, inv = 255 - a;
        // Red 200 at alpha 128 becomes 100; over red 100 that gives 100 + 49 = 149, where Over
        // gives 150.
        const unsigned r = c.r * a / 255, g = c.g * a / 255, b = c.b * a / 255;
        // What lies below is mostly flat: the last pixel's result is reused.
        Uint32 below = 0, blended = 0;
        // Without this flag a first pixel of 0 would match the initial value of below and be
        // written back unblended.
        bool known = false;
        for (int y = y0; y < y1; ++y) {
            Uint32* out = Row(_direct, y);
            for (int x = x0; x < x1; ++x) {
                const Uint32 d = out[x];
                if (!known || d != below) {
                    below = d;
                    known = true;
                    blended = ((a + (d >> 24) * inv / 255) << 24) |
                              ((r + ((d >> 16) & 0xff) * inv / 255) << 16) |
                              ((g + ((d >> 8) & 0xff) * inv / 255) << 8) |
                              (b + (d & 0xff) * inv / 255);
                }
                out[x] = blended;
            }
        }
        return;
    }
    const Uint32 pixel = SDL_MapRGBA(_direct->format, c.r, c.g, c.b, c.a);
    for (int y = y0; y < y1; ++y) std::fill(Row(_direct, y) + x0, Row(_direct, y) + x1, pixel);
}

bool SoftwareBlitter::CanFill(const SDL_Color& c) const {
    // An opaque fill goes through SDL_MapRGBA and suits other 32-bit formats too; the blended one
    // shifts the channels by hand.
    return _direct && (c.a == 255 || _direct->format->format == SDL_PIXELFORMAT_ARGB8888);
}

void SoftwareBlitter::DirectGlyph(int x, int y, const AtlasGlyph& glyph, const SDL_Color& c) {
    int x0 = x, y0 = y, x1 = x + glyph.width, y1 = y + glyph.height;
    if (!ClipSpan(x0, y0, x1, y1, _current.on, _current.x0, _current.y0, _current.x1, _current.y1,
                  _direct->w, _direct->h))
        return;
    BeforeDirect();
    // Straight-alpha "over" on ARGB8888, as SDL's blend mode does it.
    const unsigned cr = c.r, cg = c.g, cb = c.b, ca = c.a;
    const Uint32 solid = 0xff000000u | (cr << 16) | (cg << 8) | cb;  // what full cover gives
    for (int py = y0; py < y1; ++py) {
        // Skips the coverage rows and columns that were cut off: a glyph at x = -3 starts at its
        // fourth column.
        const std::uint8_t* coverage = glyph.coverage + (py - y) * glyph.stride + (x0 - x);
        Uint32* out = Row(_direct, py);
        for (int px = x0; px < x1; ++px, ++coverage) {
            // Coverage times colour alpha: 128 and 128 give 64. The result is 255 only when both
            // are 255, so solid can carry full alpha.
            const unsigned a = (*coverage * ca + 127) / 255;
            if (a == 0) continue;
            if (a == 255) {
                out[px] = solid;
                continue;
            }
            const Uint32 d = out[px];
            const unsigned inv = 255 - a;
            const unsigned r = (cr * a + ((d >> 16) & 0xff) * inv + 127) / 255;
            const unsigned g = (cg * a + ((d >> 8) & 0xff) * inv + 127) / 255;
            const unsigned b = (cb * a + (d & 0xff) * inv + 127) / 255;
            const unsigned da = a + ((d >> 24) * inv + 127) / 255;
            out[px] = (da << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

std::size_t SoftwareBlitter::RegionHash::operator()(const RegionKey& k) const {
    std::size_t h = std::hash<const void*>()(k.surface);
    for (int v : {k.x, k.y, k.w, k.h}) h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

bool SoftwareBlitter::UniformColor(SDL_Surface* source, int x, int y, int w, int h,
                                   std::uint32_t& argb) {
    // The keys hold surface addresses. After a Clear a new surface may sit at an old address, so
    // the old answers must go.
    if (_regionsGeneration != _sprites.Generation()) {
        _regions.clear();
        _regionsGeneration = _sprites.Generation();
    }
    const RegionKey key{source, x, y, w, h};
    auto it = _regions.find(key);
    if (it == _regions.end()) {
        Region region{false, 0};
        // A rect that is empty or reaches outside the source is not read at all; it is stored as
        // not uniform.
        if (x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= source->w && y + h <= source->h) {
            region.uniform = true;
            region.argb = Row(source, y)[x];
            for (int py = y; py < y + h && region.uniform; ++py) {
                const Uint32* row = Row(source, py);
                for (int px = x; px < x + w; ++px) {
                    if (row[px] != region.argb) {
                        region.uniform = false;
                        break;
                    }
                }
            }
        }
        it = _regions.emplace(key, region).first;
    }
    // argb is written even when the answer is false; it is then the rect's first pixel or 0, not a
    // colour to draw with.
    argb = it->second.argb;
    return it->second.uniform;
}

void SoftwareBlitter::DirectBlend(int x0, int y0, int x1, int y1, std::uint32_t argb) {
    if (!ClipSpan(x0, y0, x1, y1, _current.on, _current.x0, _current.y0, _current.x1, _current.y1,
                  _direct->w, _direct->h))
        return;
    const unsigned a = argb >> 24;
    if (a == 0) return;
    BeforeDirect();
    if (a == 255) {
        for (int y = y0; y < y1; ++y) std::fill(Row(_direct, y) + x0, Row(_direct, y) + x1, argb);
        return;
    }
    const unsigned r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    for (int y = y0; y < y1; ++y) {
        Uint32* out = Row(_direct, y);
        for (int x = x0; x < x1; ++x) out[x] = Over(out[x], r, g, b, a);
    }
}

void SoftwareBlitter::DirectCopy(SDL_Surface* source, int sx, int sy, int x0, int y0, int w, int h,
                                 const SDL_Color& m) {
    int cx0 = x0, cy0 = y0, cx1 = x0 + w, cy1 = y0 + h;
    if (!ClipSpan(cx0, cy0, cx1, cy1, _current.on, _current.x0, _current.y0, _current.x1,
                  _current.y1, _direct->w, _direct->h))
        return;
    BeforeDirect();
    for (int y = cy0; y < cy1; ++y) {
        // Source pixel (sx, sy) belongs at (x0, y0), so what is cut off at the left and top is
        // skipped in the source too: with x0 = -5 and sx = 16, reading starts at column 21. The
        // source rect itself is not checked here and must lie inside the source.
        const Uint32* in = Row(source, sy + (y - y0)) + sx + (cx0 - x0);
        Uint32* out = Row(_direct, y);
        for (int x = cx0; x < cx1; ++x, ++in) {
            const Uint32 p = *in;
            const unsigned a = Modulate(p >> 24, m.a);
            if (a == 0) continue;
            const unsigned r = Modulate((p >> 16) & 0xff, m.r), g = Modulate((p >> 8) & 0xff, m.g),
                           b = Modulate(p & 0xff, m.b);
            out[x] = a == 255 ? (0xff000000u | (r << 16) | (g << 8) | b) : Over(out[x], r, g, b, a);
        }
    }
}

bool SoftwareBlitter::WhollyInside(int x0, int y0, int x1, int y1) const {
    // ClipSpan works on copies; if it leaves the four edges as they were, nothing was cut. An
    // empty rect counts as not inside.
    int cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
    return _direct &&
           ClipSpan(cx0, cy0, cx1, cy1, _current.on, _current.x0, _current.y0, _current.x1,
                    _current.y1, _direct->w, _direct->h) &&
           cx0 == x0 && cy0 == y0 && cx1 == x1 && cy1 == y1;
}

}  // namespace Engine
