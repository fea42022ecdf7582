#include "engine/backend/sdl/Offscreen.h"

#include <SDL2/SDL.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/device/Device.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"

namespace Engine {

namespace {

void PutBigEndian(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void PutChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data,
              std::size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(size + 4));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

// An RGBA PNG of the surface, compressed for speed rather than size: a
// screenshot is written once and looked at, and libpng's default level is
// most of a screenshot's start-up time.
bool WriteFastPng(SDL_Surface* surface, const std::string& path, std::string& error) {
    const int w = surface->w, h = surface->h;
    // Each row as its difference from the one above ("up"): a flat screen
    // becomes runs of zeros, which deflate packs fastest.
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    std::vector<unsigned char> raw(static_cast<std::size_t>(h) * (bytes + 1));
    std::vector<unsigned char> row(bytes), above(bytes, 0);
    const bool argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int y = 0; y < h; ++y) {
        const auto* pixels = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            unsigned char* rgba = &row[static_cast<std::size_t>(x) * 4];
            if (argb) {
                const Uint32 p = pixels[x];
                rgba[0] = static_cast<unsigned char>(p >> 16);
                rgba[1] = static_cast<unsigned char>(p >> 8);
                rgba[2] = static_cast<unsigned char>(p);
                rgba[3] = static_cast<unsigned char>(p >> 24);
            } else {
                SDL_GetRGBA(pixels[x], surface->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
            }
        }
        unsigned char* out = raw.data() + static_cast<std::size_t>(y) * (bytes + 1);
        *out++ = 2;  // up
        for (std::size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<unsigned char>(row[i] - above[i]);
        row.swap(above);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_SPEED) != Z_OK) {
        error = path + ": cannot compress the PNG";
        return false;
    }
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    PutBigEndian(header, static_cast<std::uint32_t>(w));
    PutBigEndian(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filtered, no interlace
    PutChunk(file, "IHDR", header.data(), header.size());
    PutChunk(file, "IDAT", packed.data(), packedSize);
    PutChunk(file, "IEND", nullptr, 0);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"),
                                                        std::fclose);
    if (!out || std::fwrite(file.data(), 1, file.size(), out.get()) != file.size() ||
        std::fclose(out.release()) != 0) {
        error = path + ": cannot write the PNG";
        return false;
    }
    return true;
}

}  // namespace

void SetScreenSize(Scene& scene, int width, int height) {
    const Vec2 size(static_cast<float>(width), static_cast<float>(height));
    for (const auto& root : scene.Roots()) {
        if (Canvas* canvas = root->GetComponent<Canvas>()) {
            if (canvas->ScreenSize() != size) canvas->SetScreenSize(size);
        }
    }
    Device::SetScreenSize(size);
}

OffscreenTarget::OffscreenTarget(int width, int height) : _width(width), _height(height) {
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
    if (!_renderer) {
        _error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    _sceneRenderer = std::make_unique<SceneRenderer>(_renderer, fonts, assets);
    _sceneRenderer->SetDirectTarget(_surface);
}

OffscreenTarget::~OffscreenTarget() {
    _sceneRenderer.reset();  // its textures belong to the renderer
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void OffscreenTarget::Render(Scene& scene) {
    if (!Ok()) return;
    SetScreenSize(scene, _width, _height);
    scene.UpdateLayout();
    _sceneRenderer->Render(scene);
    SDL_RenderFlush(_renderer);
}

bool OffscreenTarget::SavePng(const std::string& path, std::string& error) const {
    if (!Ok()) {
        error = _error;
        return false;
    }
    return WriteFastPng(_surface, path, error);
}

Rgba8 OffscreenTarget::Pixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return {};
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
