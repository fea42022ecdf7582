#pragma once
// Offscreen rendering: a software renderer drawing into memory, with no
// display and no video driver, for screenshots, tests and benchmarks.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

class AssetStore;
class FontLibrary;
class Scene;
class SceneRenderer;

// One pixel as 8-bit channels.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

class OffscreenTarget {
public:
    // Uses the shared fonts (loaded here if need be) and the shared assets.
    OffscreenTarget(int width, int height);
    OffscreenTarget(int width, int height, FontLibrary& fonts, AssetStore& assets);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False when the surface or the renderer could not be made; Error() says why.
    bool Ok() const { return _renderer != nullptr; }
    const std::string& Error() const { return _error; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Sizes every top-level canvas to this target, lays the scene out and
    // draws it.
    void Render(Scene& scene);
    bool SavePng(const std::string& path, std::string& error) const;

    // Pixel at column x, row y counted from the top.
    Rgba8 Pixel(int x, int y) const;
    SceneRenderer& Renderer() { return *_sceneRenderer; }

private:
    void Create(FontLibrary& fonts, AssetStore& assets);

    int _width;
    int _height;
    std::string _error;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SceneRenderer> _sceneRenderer;
};

// Sizes the scene's canvases to width x height, renders one frame offscreen
// and writes it as PNG. False with the reason on failure.
bool RenderToPng(Scene& scene, int width, int height, const std::string& path, std::string& error);

// Sets the screen size of every top-level canvas (and the device's screen size).
void SetScreenSize(Scene& scene, int width, int height);

}  // namespace Engine
