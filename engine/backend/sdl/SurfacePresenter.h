#pragma once
// SurfacePresenter: shows frames drawn by our software renderer straight on
// the window's own surface, sending the display only the rows and columns
// that differ from the frame before. Used where the only GL is a software
// one, which costs far more than drawing the frame ourselves.

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace Engine {

class SurfacePresenter {
public:
    // Null when the window has no surface or no renderer can draw on it.
    static std::unique_ptr<SurfacePresenter> Create(SDL_Window* window);
    ~SurfacePresenter();
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    // The window's surface when its pixels are laid out as ARGB8888 (the
    // alpha byte may be unused), so the scene renderer can write straight
    // into it; none otherwise.
    SDL_Surface* DirectSurface() const;
    // Sends what changed since the last present to the window.
    void Present();
    // Pixels sent by the last present, for tests and figures.
    std::int64_t LastPresentedPixels() const { return _lastPixels; }

private:
    SurfacePresenter(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer);
    // The changed bands of rows, each as wide as its changed columns.
    void ChangedRects(std::vector<SDL_Rect>& rects);

    SDL_Window* _window;
    SDL_Surface* _surface;  // the window's; SDL owns it
    SDL_Renderer* _renderer;
    std::vector<std::uint32_t> _previous;
    bool _first = true;
    std::int64_t _lastPixels = 0;
};

}  // namespace Engine
