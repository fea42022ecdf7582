#include "engine/backend/sdl/Offscreen.h"

#include <SDL2/SDL.h>
#include <zlib.h>

#include <algorithm>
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

void PutBigEndian(unsigned char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// Writes a PNG chunk to the file; false when the file refuses it.
bool PutChunk(std::FILE* file, const char* type, const unsigned char* data, std::size_t size) {
    unsigned char head[8], tail[4];
    PutBigEndian(head, static_cast<std::uint32_t>(size));
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    PutBigEndian(tail, static_cast<std::uint32_t>(crc));
    return std::fwrite(head, 1, 8, file) == 8 &&
           (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

// An RGBA PNG of the surface, compressed for speed rather than size: a
// screenshot is written once and looked at. Rows are filtered and deflated a
// few at a time and the stream goes out as it comes, so that no copy of the
// whole picture is made (touching fresh memory is most of the cost here).
bool WriteFastPng(SDL_Surface* surface, const std::string& path, std::string& error) {
    constexpr int kRowsPerBatch = 16;
    constexpr std::size_t kChunkBytes = 64 * 1024;
    const int w = surface->w, h = surface->h;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"),
                                                        std::fclose);
    const auto fail = [&](const char* what) {
        error = path + ": " + what;
        return false;
    };
    if (!out) return fail("cannot write the PNG");
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char header[13];
    PutBigEndian(header, static_cast<std::uint32_t>(w));
    PutBigEndian(header + 4, static_cast<std::uint32_t>(h));
    const unsigned char format[5] = {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, filtered, no interlace
    std::copy(format, format + 5, header + 8);
    if (std::fwrite(kSignature, 1, 8, out.get()) != 8 ||
        !PutChunk(out.get(), "IHDR", header, sizeof header))
        return fail("cannot write the PNG");

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return fail("cannot compress the PNG");
    const std::unique_ptr<z_stream, int (*)(z_stream*)> stream(&z, deflateEnd);
    // Each row as its difference from the one above ("up"): a flat screen
    // becomes runs of zeros, which deflate packs fastest.
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    std::vector<unsigned char> batch(kRowsPerBatch * (bytes + 1)), packed(kChunkBytes);
    std::vector<unsigned char> row(bytes), above(bytes, 0);
    const bool argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    for (int y = 0; y < h;) {
        unsigned char* filtered = batch.data();
        for (int n = 0; n < kRowsPerBatch && y < h; ++n, ++y) {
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
                    SDL_GetRGBA(pixels[x], surface->format, &rgba[0], &rgba[1], &rgba[2],
                                &rgba[3]);
                }
            }
            *filtered++ = 2;  // up
            for (std::size_t i = 0; i < bytes; ++i)
                filtered[i] = static_cast<unsigned char>(row[i] - above[i]);
            filtered += bytes;
            row.swap(above);
        }
        z.next_in = batch.data();
        z.avail_in = static_cast<uInt>(filtered - batch.data());
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        for (;;) {
            const int result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) return fail("cannot compress the PNG");
            const bool full = z.avail_out == 0;
            if (full || result == Z_STREAM_END) {
                if (!PutChunk(out.get(), "IDAT", packed.data(), packed.size() - z.avail_out))
                    return fail("cannot write the PNG");
                z.next_out = packed.data();
                z.avail_out = static_cast<uInt>(packed.size());
            }
            if (result == Z_STREAM_END || (!full && z.avail_in == 0)) break;
        }
    }
    if (!PutChunk(out.get(), "IEND", nullptr, 0) || std::fclose(out.release()) != 0)
        return fail("cannot write the PNG");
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
