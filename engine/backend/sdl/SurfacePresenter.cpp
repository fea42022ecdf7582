/*
 * Finds which parts of the window surface differ from a kept copy of the last frame and sends just
 * those to the display. Create ties a software renderer to the window's surface; drawing goes
 * through that renderer or straight into DirectSurface, and Present then compares, updates the
 * copy and sends the rects.
 */
#include "engine/backend/sdl/SurfacePresenter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
// More bands than this are merged: each rect costs the display a request.
constexpr std::size_t kMaxRects = 16;
}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::Create(SDL_Window* window) {
    // The window's own framebuffer, not one more texture on a GL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL reads the hint when it creates the window's framebuffer, so it has to be set before this
    // call.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // ChangedRects compares pixels as 32-bit words, so other pixel sizes are refused.
    if (!surface || surface->format->BytesPerPixel != 4) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) return nullptr;
    return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window, surface, renderer));
}

SurfacePresenter::SurfacePresenter(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer)
    : _window(window), _surface(surface), _renderer(renderer) {}

SDL_Surface* SurfacePresenter::DirectSurface() const {
    // SDL_PIXELFORMAT_RGB888 is SDL2's older name for XRGB8888: the same layout with the top byte
    // unused.
    const Uint32 format = _surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ? _surface
                                                                                  : nullptr;
}

SurfacePresenter::~SurfacePresenter() {
    SDL_DestroyRenderer(_renderer);
}

// Joins neighbouring changed rows into one band spanning their outermost changed columns. If row
// 10 differs in columns 5 to 20, row 11 in 3 to 9 and row 12 not at all, close(12) adds {3, 10,
// 18, 2}.
void SurfacePresenter::ChangedRects(std::vector<SDL_Rect>& rects) {
    const int w = _surface->w, h = _surface->h;
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (_previous.size() != size) {
        _previous.assign(size, 0);
        _first = true;
    }
    const auto* pixels = static_cast<const std::uint8_t*>(_surface->pixels);
    int bandTop = -1, left = w, right = -1;
    auto close = [&](int bottom) {
        if (bandTop >= 0) rects.push_back({left, bandTop, right - left + 1, bottom - bandTop});
        bandTop = -1;
        left = w;
        right = -1;
    };
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + y * _surface->pitch);
        std::uint32_t* was = &_previous[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        const std::size_t bytes = static_cast<std::size_t>(w) * 4;
        if (!_first && std::memcmp(row, was, bytes) == 0) {
            close(y);
            continue;
        }
        int l = 0, r = w - 1;
        // The rows are known to differ here, so both scans meet a changed pixel before leaving the
        // row. On the first frame there is nothing to compare with and the full width is taken.
        if (!_first) {
            while (row[l] == was[l]) ++l;
            while (row[r] == was[r]) --r;
        }
        if (bandTop < 0) bandTop = y;
        left = std::min(left, l);
        right = std::max(right, r);
        std::memcpy(was, row, bytes);
    }
    // Ends a band that reaches the last row; does nothing if none is open.
    close(h);
    _first = false;
    // Too many bands: one rect around them all.
    if (rects.size() > kMaxRects) {
        // The union may take in unchanged pixels, which costs transfer but shows the same picture,
        // since the surface holds the whole frame.
        SDL_Rect all = rects.front();
        for (const SDL_Rect& r : rects) SDL_UnionRect(&all, &r, &all);
        rects.assign(1, all);
    }
}

void SurfacePresenter::Present() {
    // The pixels may only be read while locked, and the lock is released before SDL sends the
    // surface on.
    if (SDL_MUSTLOCK(_surface)) SDL_LockSurface(_surface);
    std::vector<SDL_Rect> rects;
    ChangedRects(rects);
    if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
    _lastPixels = 0;
    for (const SDL_Rect& r : rects) _lastPixels += static_cast<std::int64_t>(r.w) * r.h;
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace Engine
