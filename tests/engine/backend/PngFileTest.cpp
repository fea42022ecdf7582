/*
 * Checks PNG writing and decoding against bytes and pixels worked out here. Pictures made in
 * memory go through WritePng to a file and back through DecodePng, and on the way the file's zlib
 * stream is unpacked separately. For kinds of PNG that WritePng does not produce, small helpers
 * put a file together chunk by chunk, and the decoded ARGB values are compared with ones written
 * by hand. Damaged files must give no surface and a non-empty error.
 */
#include "engine/backend/sdl/PngFile.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Lets a unique_ptr own an SDL surface. It does not call its deleter on null, so a refused decode
// needs no special care.
struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

// Only for surfaces with 32-bit pixels. The pitch is in bytes and may exceed 4 * width, so the row
// is found in bytes before x counts in pixels.
std::uint32_t At(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) +
                                                  y * s.pitch)[x];
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// PNG stores its integers with the high byte first: 258 becomes 00 00 01 02. The braces build a
// string of exactly four bytes, zero bytes included.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The length counts the data alone, while the CRC covers type and data but not the length. A chunk
// is thus 12 bytes longer than its data.
std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return BigEndian(static_cast<std::uint32_t>(data.size())) + body +
           BigEndian(static_cast<std::uint32_t>(crc));
}

// A PNG of the given raw rows (filter byte included), for the kinds of file
// our own writer never makes.
std::string MakePng(int w, int h, int depth, int colour, const std::string& rows,
                    const std::string& extra = "") {
    std::string header =
        BigEndian(static_cast<std::uint32_t>(w)) + BigEndian(static_cast<std::uint32_t>(h));
    // After depth and colour type come the compression, filter and interlace methods, all 0:
    // deflate, the standard filters, no interlacing.
    header += {static_cast<char>(depth), static_cast<char>(colour), 0, 0, 0};
    // compressBound gives the worst case; compress then sets size to the bytes really used, and
    // the resize below cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    packed.resize(size);
    // The extra chunks go before IDAT because PNG wants the palette and the transparency ahead of
    // the pixels.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + extra +
           Chunk("IDAT", packed) + Chunk("IEND", "");
}

// The IDAT chunks' contents, joined: the file's zlib stream.
std::string ImageStream(const std::string& file) {
    std::string stream;
    // Starts after the 8-byte signature and steps over length, type, data and CRC, 12 + length
    // bytes in all.
    for (std::size_t pos = 8; pos + 8 <= file.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data() + pos);
        const std::size_t length = (std::size_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (file.compare(pos + 4, 4, "IDAT") == 0) stream += file.substr(pos + 8, length);
        pos += 12 + length;
    }
    return stream;
}

int CountChunks(const std::string& file, const std::string& type) {
    int count = 0;
    // The same walk as in ImageStream, so split image data counts once per chunk.
    for (std::size_t pos = 8; pos + 8 <= file.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data() + pos);
        const std::size_t length = (std::size_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (file.compare(pos + 4, 4, type) == 0) ++count;
        pos += 12 + length;
    }
    return count;
}

TEST(PngFileTest, WrittenPicturesReadBackPixelForPixel) {
    // Noise does not compress: the big case spans several IDAT chunks; 53
    // rows end in a part-filled batch of rows; ABGR goes through the slow path.
    struct Case {
        int w, h;
        Uint32 format;
    };
    for (const Case& c :
         {Case{1, 1, SDL_PIXELFORMAT_ARGB8888}, Case{37, 53, SDL_PIXELFORMAT_ARGB8888},
          Case{700, 400, SDL_PIXELFORMAT_ARGB8888}, Case{19, 21, SDL_PIXELFORMAT_ABGR8888}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SurfacePtr source(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, c.format));
        ASSERT_TRUE(source);
        std::uint32_t seed = 12345;
        std::vector<std::uint32_t> argb;
        for (int y = 0; y < c.h; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(source->pixels) + y * source->pitch);
            for (int x = 0; x < c.w; ++x) {
                // A fixed seed and unsigned wraparound give the same noise on every run.
                seed = seed * 1664525u + 1013904223u;
                // Flat stretches among the noise, as on a real screen.
                const std::uint32_t v = (x / 8) % 3 == 0 ? 0x80336699u : seed;
                argb.push_back(v);
                // SDL places the channels as the source format wants them, while argb keeps the
                // plain value. The expected pixels are therefore the same for ARGB and ABGR
                // sources.
                row[x] = SDL_MapRGBA(source->format, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff,
                                     v >> 24);
            }
        }
        const std::string path = testing::TempDir() + "png_round_trip.png";
        std::string error;
        ASSERT_TRUE(WritePng(*source, path, error)) << error;
        const std::string file = ReadAll(path);
        if (c.w == 700) {
            EXPECT_GT(CountChunks(file, "IDAT"), 1);
        }
        // libpng does not look at the stream's checksum; zlib does.
        const std::string stream = ImageStream(file);
        // Each row is 4 bytes a pixel plus a filter byte. The one spare byte at the end lets a
        // stream that is too long show up: for 1x1 the buffer is 6 bytes and the size must come
        // back as 5.
        std::string rows(static_cast<std::size_t>(c.h) * (c.w * 4 + 1) + 1, '\0');
        uLongf size = rows.size();
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                             reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
                  Z_OK);
        EXPECT_EQ(size, rows.size() - 1);
        SurfacePtr back(DecodePng(file, error));
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->w, c.w);
        ASSERT_EQ(back->h, c.h);
        EXPECT_EQ(back->format->format, SDL_PIXELFORMAT_ARGB8888);
        // Mismatches are counted so that a bad 700x400 picture gives one failure, not up to
        // 280000.
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                wrong += At(*back, x, y) != argb[static_cast<std::size_t>(y * c.w + x)];
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngFileTest, EveryKindOfPngReadsAsArgb) {
    // Entry 0 is red and entry 1 blue. The explicit lengths here and below keep zero bytes that
    // would otherwise end the string.
    const std::string palette = Chunk("PLTE", std::string("\xff\x00\x00\x00\x00\xff", 6));
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::uint32_t> pixels;  // the first row, left to right
    };
    // Each row starts with filter byte 0. In the palette case 0x40 is 01 00 in its top bits, so
    // entry 1 comes first; tRNS covers entry 0 only, leaving blue opaque and red clear. 16-bit
    // samples come out as their high byte, 0x1234 as 0x12. The colour key holds two bytes a
    // channel and matches 1, 2, 3, which keeps its colour at alpha 0.
    const Case cases[] = {
        {"2-bit palette with a transparent entry",
         MakePng(2, 1, 2, 3, std::string("\x00\x40", 2),
                 palette + Chunk("tRNS", std::string("\x00", 1))),
         {0xff0000ffu, 0x00ff0000u}},
        {"8-bit grey",
         MakePng(2, 1, 8, 0, std::string("\x00\x00\x80", 3)),
         {0xff000000u, 0xff808080u}},
        {"grey and alpha", MakePng(1, 1, 8, 4, std::string("\x00\x40\x20", 3)), {0x20404040u}},
        {"16-bit RGB",
         MakePng(1, 1, 16, 2, std::string("\x00\x12\x34\x56\x78\x9a\xbc", 7)),
         {0xff12569au}},
        {"RGB with a colour key",
         MakePng(2, 1, 8, 2, std::string("\x00\x01\x02\x03\x04\x05\x06", 7),
                 Chunk("tRNS", std::string("\x00\x01\x00\x02\x00\x03", 6))),
         {0x00010203u, 0xff040506u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        SurfacePtr surface(DecodePng(c.file, error));
        ASSERT_TRUE(surface) << error;
        ASSERT_EQ(surface->w, static_cast<int>(c.pixels.size()));
        for (int x = 0; x < surface->w; ++x)
            EXPECT_EQ(At(*surface, x, 0), c.pixels[static_cast<std::size_t>(x)]) << "pixel " << x;
    }
}

TEST(PngFileTest, BrokenFilesAreRefusedWithAReason) {
    // A row is one filter byte and 4 pixels of 4 bytes, hence 17.
    const std::string good = MakePng(4, 4, 8, 6, std::string(4 * 17, '\0'));
    std::string badCrc = good;
    // Signature 8, length 4, type 4 and data 13 put the CRC at bytes 29 to 32. The header's data
    // stays intact, so only the checksum can give this file away.
    badCrc[30] ^= 1;  // inside IHDR's CRC
    for (const std::string& bytes : {std::string(), std::string("GIF89a not a png"),
                                     good.substr(0, good.size() / 2), badCrc}) {
        std::string error;
        SurfacePtr surface(DecodePng(bytes, error));
        EXPECT_FALSE(surface);
        EXPECT_FALSE(error.empty());
    }
    // The undamaged file must decode, which shows that the cut and the flipped bit caused the
    // refusals above.
    std::string error;
    EXPECT_TRUE(SurfacePtr(DecodePng(good, error))) << error;
}

}  // namespace
}  // namespace Engine
