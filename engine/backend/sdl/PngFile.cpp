#include "engine/backend/sdl/PngFile.h"

#include <SDL2/SDL.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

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

// Where libpng reads from: the file's bytes in memory.
struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->pos) png_error(png, "the file ends early");
    std::memcpy(out, source->data + source->pos, count);
    source->pos += count;
}

void OnError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here, so this part holds no
// object with a destructor; what it made is freed on the way out.
SDL_Surface* Decode(png_structp png, png_infop info, Source* source) {
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    png_set_read_fn(png, source, ReadBytes);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    // Whatever the file holds comes out as 8-bit B, G, R, A bytes: an
    // ARGB8888 pixel on a little-endian machine.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "an unexpected pixel layout");
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height),
                                             32, SDL_PIXELFORMAT_BGRA32);
    if (!surface) png_error(png, "no memory for the picture");
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!rows) png_error(png, "no memory for the picture");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] =
            static_cast<png_bytep>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    std::free(rows);
    return surface;
}

// Surface rows as R, G, B, A bytes.
void ToRgba(const SDL_Surface& surface, int y, unsigned char* out) {
    const auto* in = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
    const int w = surface.w;
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        std::endian::native != std::endian::little) {
        const auto* pixels = reinterpret_cast<const Uint32*>(in);
        for (int x = 0; x < w; ++x, out += 4)
            SDL_GetRGBA(pixels[x], surface.format, &out[0], &out[1], &out[2], &out[3]);
        return;
    }
    // The common case: B, G, R, A in memory, so only R and B change places,
    // two pixels at a time.
    int x = 0;
    for (; x + 2 <= w; x += 2) {
        std::uint64_t v;
        std::memcpy(&v, in + 4 * x, 8);
        v = (v & 0xff00ff00ff00ff00u) | ((v >> 16) & 0x000000ff000000ffu) |
            ((v & 0x000000ff000000ffu) << 16);
        std::memcpy(out + 4 * x, &v, 8);
    }
    for (; x < w; ++x) {
        out[4 * x] = in[4 * x + 2];
        out[4 * x + 1] = in[4 * x + 1];
        out[4 * x + 2] = in[4 * x];
        out[4 * x + 3] = in[4 * x + 3];
    }
}
}  // namespace

// The surface is written as RGBA, compressed for speed rather than size: a
// screenshot is written once and looked at. Rows are packed a few at a time
// and the stream goes out as it comes, so that no copy of the whole picture
// is made (touching fresh memory costs as much as packing).
bool WritePng(const SDL_Surface& surface, const std::string& path, std::string& error) {
    constexpr int kRowsPerBatch = 16;
    constexpr std::size_t kChunkBytes = 64 * 1024;
    const int w = surface.w, h = surface.h;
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
    // 8 bits, RGBA, deflate, filtered, no interlace.
    const unsigned char format[5] = {8, 6, 0, 0, 0};
    std::copy(format, format + 5, header + 8);
    if (std::fwrite(kSignature, 1, 8, out.get()) != 8 ||
        !PutChunk(out.get(), "IHDR", header, sizeof header))
        return fail("cannot write the PNG");

    // Rows go in unfiltered: deflate's fastest level finds a row that repeats
    // the one above as one long match, and a flat row as runs, which beats
    // both filtering and runs only (Z_RLE) in time and in size. A smaller
    // hash table than the default: the window slides every 32 KB, rewriting
    // the table each time, and the matches here are long and easy to find.
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    std::vector<unsigned char> batch(kRowsPerBatch * (bytes + 1));
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 6, Z_DEFAULT_STRATEGY) != Z_OK)
        return fail("cannot compress the PNG");
    const std::unique_ptr<z_stream, int (*)(z_stream*)> stream(&z, deflateEnd);
    std::vector<unsigned char> packed(kChunkBytes);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    for (int y = 0; y < h;) {
        unsigned char* filtered = batch.data();
        for (int n = 0; n < kRowsPerBatch && y < h; ++n, ++y) {
            *filtered++ = 0;  // no filter
            ToRgba(surface, y, filtered);
            filtered += bytes;
        }
        z.next_in = batch.data();
        z.avail_in = static_cast<uInt>(filtered - batch.data());
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        int result = Z_OK;
        do {
            result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) return fail("cannot compress the PNG");
            if (z.avail_out == 0 || result == Z_STREAM_END) {
                if (!PutChunk(out.get(), "IDAT", packed.data(), packed.size() - z.avail_out))
                    return fail("cannot write the PNG");
                z.next_out = packed.data();
                z.avail_out = static_cast<uInt>(packed.size());
            }
        } while (z.avail_in > 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    if (!PutChunk(out.get(), "IEND", nullptr, 0) || std::fclose(out.release()) != 0)
        return fail("cannot write the PNG");
    return true;
}

SDL_Surface* DecodePng(std::string_view bytes, std::string& error) {
    if (bytes.size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        error = "not a PNG file";
        return nullptr;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "no memory to read the PNG";
        return nullptr;
    }
    Source source{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    SDL_Surface* surface = Decode(png, info, &source);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!surface && error.empty()) error = "a broken PNG";
    return surface;
}

}  // namespace Engine
