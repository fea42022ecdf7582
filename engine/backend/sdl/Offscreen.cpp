/*
 * Draws a scene into a surface in memory, from which single pixels can be read or a PNG written.
 * Construction does not report failure by itself: Create stops at the first step that fails and
 * leaves the reason in _error, and Render and SavePng test Ok() before they touch anything.
 * RenderToPng runs the whole sequence once with a target of its own.
 */
#include "engine/backend/sdl/Offscreen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/device/Device.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"

namespace Engine {

void SetScreenSize(Scene& scene, int width, int height) {
    const Vec2 size(static_cast<float>(width), static_cast<float>(height));
    // Only canvases on root objects are visited, and one already at this size is not set again.
    for (const auto& root : scene.Roots()) {
        if (Canvas* canvas = root->GetComponent<Canvas>()) {
            if (canvas->ScreenSize() != size) canvas->SetScreenSize(size);
        }
    }
    Device::SetScreenSize(size);
}

OffscreenTarget::OffscreenTarget(int width, int height) : _width(width), _height(height) {
    // On failure no renderer is made, so Ok() stays false.
    if (!FontLibrary::EnsureShared(_error)) return;
    Create(FontLibrary::Shared(), AssetStore::Shared());
}

OffscreenTarget::OffscreenTarget(int width, int height, FontLibrary& fonts, AssetStore& assets)
    : _width(width), _height(height) {
    Create(fonts, assets);
}

void OffscreenTarget::Create(FontLibrary& fonts, AssetStore& assets) {
    if (_width <= 0 || _height <= 0) {
        _error = "the render size must be positive, not " + std::to_string(_width) + "x" +
                 std::to_string(_height);
        return;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) {
        _error = std::string("cannot make a ") + std::to_string(_width) + "x" +
                 std::to_string(_height) + " surface: " + SDL_GetError();
        return;
    }
    // The software renderer needs no SDL_Init and no video driver.
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    // The surface stays allocated when this fails, and the destructor frees it.
    if (!_renderer) {
        _error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    _sceneRenderer = std::make_unique<SceneRenderer>(_renderer, fonts, assets);
    // The scene renderer gets the surface behind its SDL renderer too, so direct writes and SDL's
    // drawing land in the same pixels.
    _sceneRenderer->SetDirectTarget(_surface);
}

OffscreenTarget::~OffscreenTarget() {
    _sceneRenderer.reset();  // its textures belong to the renderer
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void OffscreenTarget::Render(Scene& scene) {
    if (!Ok()) return;
    // Sizes come before layout, and layout before drawing, since each step works from the one
    // before.
    SetScreenSize(scene, _width, _height);
    scene.UpdateLayout();
    _sceneRenderer->Render(scene);
    // SDL may queue draw commands; flushing puts them into the surface before Pixel or SavePng
    // reads it.
    SDL_RenderFlush(_renderer);
}

bool OffscreenTarget::SavePng(const std::string& path, std::string& error) const {
    if (!Ok()) {
        error = _error;
        return false;
    }
    return WritePng(*_surface, path, error);
}

Rgba8 OffscreenTarget::Pixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return {};
    // The pitch counts bytes, so the row is found before the cast to 32-bit pixels: with a pitch
    // of 16, pixel (2, 1) starts at byte 16 + 8 = 24. Coordinates outside the target give all
    // zeros.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) +
                                                      y * _surface->pitch);
    Rgba8 p;
    SDL_GetRGBA(row[x], _surface->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

bool RenderToPng(Scene& scene, int width, int height, const std::string& path, std::string& error) {
    OffscreenTarget target(width, height);
    if (!target.Ok()) {
        error = target.Error();
        return false;
    }
    target.Render(scene);
    return target.SavePng(path, error);
}

}  // namespace Engine
