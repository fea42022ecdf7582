/*
 * Stretches wholly opaque pictures into a target and keeps the result, keyed by source pointer,
 * source rect and output size. Draw checks its arguments, finds or creates the entry, and then
 * either stretches straight into the target or copies rows from the kept surface. False hands the
 * drawing back to the caller. EndFrame drops the entries that no Draw has touched since its
 * previous call.
 */
#include "engine/backend/sdl/StretchCache.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>

namespace Engine {

namespace {
// Reads pixels as 32-bit words with alpha in the top byte, so Draw checks format and bounds before
// calling it. It stops at the first pixel whose alpha is not 0xff.
bool Opaque(SDL_Surface* s, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = r.x; x < r.x + r.w; ++x) {
            if ((row[x] >> 24) != 0xff) return false;
        }
    }
    return true;
}
}  // namespace

StretchCache::StretchCache() = default;
StretchCache::~StretchCache() = default;

std::size_t StretchCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.source);
    for (int v : {k.x, k.y, k.w, k.h, k.outW, k.outH})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

void StretchCache::FreeSurface::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

bool StretchCache::Draw(SDL_Surface* source, const SDL_Rect& rect, SDL_Surface* target, int x,
                        int y, int w, int h, std::uint64_t generation) {
    // Keys hold bare surface addresses, and a new picture may be allocated where a freed one was.
    // Clearing here keeps it from matching the old entry.
    if (generation != _generation) {
        _entries.clear();
        _generation = generation;
    }
    if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888 || !target ||
        target->format->BytesPerPixel != 4 || w <= 0 || h <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.w <= 0 || rect.h <= 0 || rect.x + rect.w > source->w || rect.y + rect.h > source->h ||
        x < 0 || y < 0 || x + w > target->w || y + h > target->h)
        return false;
    const Key key{source, rect.x, rect.y, rect.w, rect.h, w, h};
    auto [it, fresh] = _entries.try_emplace(key);
    Entry& entry = it->second;
    entry.used = true;
    // Scanned once per entry, so the source's pixels must not change within a generation.
    if (fresh) entry.opaque = Opaque(source, rect);
    if (!entry.opaque) return false;
    // Filtered as the renderer filters a picture's texture.
    SDL_Rect from = rect;
    // SDL_SoftStretchLinear needs equal formats. An XRGB8888 target therefore goes through a kept
    // ARGB8888 surface even on the first draw.
    if (fresh && target->format->format == source->format->format) {
        SDL_Rect to{x, y, w, h};
        if (SDL_SoftStretchLinear(source, &from, target, &to) == 0) return true;
    }
    if (!entry.pixels) {
        entry.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_Rect to{0, 0, w, h};
        if (!entry.pixels || SDL_SoftStretchLinear(source, &from, entry.pixels.get(), &to) != 0) {
            entry.pixels.reset();
            entry.opaque = false;  // SDL draws it from now on
            return false;
        }
    }
    // A window's XRGB8888 surface takes the alpha byte as it ignores it.
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    // Copied row by row because the two surfaces can have different pitches.
    for (int row = 0; row < h; ++row)
        std::memcpy(static_cast<Uint8*>(target->pixels) + (y + row) * target->pitch + x * 4,
                    static_cast<const Uint8*>(entry.pixels->pixels) + row * entry.pixels->pitch,
                    bytes);
    return true;
}

void StretchCache::EndFrame() {
    // Draw marks entries that are not opaque too, so a picture refused every frame is not scanned
    // again each time.
    std::erase_if(_entries, [](auto& item) { return !item.second.used; });
    for (auto& [key, entry] : _entries) entry.used = false;
}

}  // namespace Engine
