#include "engine/backend/sdl/StretchCache.h"

#include <SDL2/SDL.h>

#include <functional>

namespace Engine {

namespace {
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

const SDL_Surface* StretchCache::Get(SDL_Surface* source, const SDL_Rect& rect, int w, int h,
                                     std::uint64_t generation) {
    if (generation != _generation) {
        _entries.clear();
        _generation = generation;
    }
    if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888 || w <= 0 || h <= 0 ||
        rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x + rect.w > source->w ||
        rect.y + rect.h > source->h)
        return nullptr;
    const Key key{source, rect.x, rect.y, rect.w, rect.h, w, h};
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        Entry entry;
        if (Opaque(source, rect)) {
            entry.pixels.reset(
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            // Filtered as the renderer filters a picture's texture.
            SDL_Rect from = rect, to{0, 0, w, h};
            if (entry.pixels && SDL_SoftStretchLinear(source, &from, entry.pixels.get(), &to) != 0)
                entry.pixels.reset();
        }
        it = _entries.emplace(key, std::move(entry)).first;
    }
    it->second.used = true;
    return it->second.pixels.get();
}

void StretchCache::EndFrame() {
    std::erase_if(_entries, [](auto& item) { return !item.second.used; });
    for (auto& [key, entry] : _entries) entry.used = false;
}

}  // namespace Engine
