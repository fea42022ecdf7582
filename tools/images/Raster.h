/*
 * Turns shapes into PNG files in three stages: distance functions describe a shape, a Canvas
 * collects painted layers, and WritePng encodes the pixels. Layers are blended in call order, so a
 * border is filled before the face that covers its middle. Coordinates start at the top left with
 * y pointing down. A canvas copies drawScale when it is constructed, so the scale has to be set
 * before that.
 */
#pragma once
// Small raster helpers of the picture generators in tools/images: shapes as
// signed distance functions, a premultiplied RGBA canvas sampled 4x4 per
// pixel, and a PNG writer (stored deflate blocks), so the generators need
// nothing but the standard library.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Raster {

using Engine::Color;

// Distance to a shape: negative inside.
using Shape = std::function<float(float x, float y)>;

// The half sizes include the rounding, and radius should not exceed either of them. Folding the
// point into one quadrant lets one corner stand for all four. With centre 48, halves 48 and radius
// 16, the centre gives -32 - 16 = -48, and the corner point (0, 0) gives hypot(16, 16) - 16, about
// 6.6, so it is cut off.
inline float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH,
                        float radius) {
    const float qx = std::fabs(x - cx) - (halfW - radius);
    const float qy = std::fabs(y - cy) - (halfH - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The distance is never negative, so callers subtract half the stroke width to get a solid line.
// Clamping t to the ends makes the caps round: for (0,0) to (10,0), the point (13,4) has t = 1.3,
// cut to 1, and a distance of 5. The ends must differ, since their squared distance is the
// divisor.
inline float Segment(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t);
}

// Convex polygon, corners in either winding order.
inline float Convex(float x, float y, std::initializer_list<std::array<float, 2>> corners) {
    const std::vector<std::array<float, 2>> p(corners);
    // The sum is twice the signed area, and its sign tells the winding order. turn then makes
    // every edge normal point outwards for either order.
    float area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        area += a[0] * b[1] - b[0] * a[1];
    }
    const float turn = area > 0 ? 1.0f : -1.0f;
    float d = -1e9f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const float nx = (b[1] - a[1]) * turn, ny = (a[0] - b[0]) * turn, len = std::hypot(nx, ny);
        // The farthest edge decides, so the result is negative only when the point is inside all
        // of them. Beyond a corner it falls short of the true distance: (2,2) against the unit
        // square gives 1, not 1.41. Repeated neighbouring corners would make len zero.
        d = std::max(d, ((x - a[0]) * nx + (y - a[1]) * ny) / len);
    }
    return d;
}

// Premultiplied RGBA in floats; shapes are painted over what is there.
// Shapes and sizes are written at scale 1; a canvas drawn at `scale` has
// that many pixels per unit (the board's pictures come at 1/3, 2/3 and 1).
struct Canvas {
    // The scale new canvases are drawn at.
    static inline float drawScale = 1;

    // Size in pixels, after scaling and rounding: 64x40 units at 1/3 become 21x13. Both must stay
    // declared before px, whose initializer multiplies them.
    int width, height;
    // Pixels per unit; Fill and Soft divide by it to get back to the units of the shapes.
    float k;
    std::vector<std::array<float, 4>> px;
    Canvas(int w, int h, float scale = drawScale)
        : width(static_cast<int>(std::lround(w * scale))),
          height(static_cast<int>(std::lround(h * scale))),
          k(scale),
          px(static_cast<std::size_t>(width * height), {0, 0, 0, 0}) {}

    // Takes a straight colour and blends it over the premultiplied pixel. The position is in
    // pixels and is not checked, so it must lie on the canvas. Half-covered white over opaque
    // black gives 0.5 grey with alpha 1.
    void Paint(int x, int y, Color c, float coverage) {
        const float a = c.a * coverage;
        auto& p = px[static_cast<std::size_t>(y * width + x)];
        p = {c.r * a + p[0] * (1 - a), c.g * a + p[1] * (1 - a), c.b * a + p[2] * (1 - a),
             a + p[3] * (1 - a)};
    }
    // Coverage of the shape, 4x4 samples per pixel.
    void Fill(const Shape& shape, Color color = Color::White()) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way. At scale 1/3
                        // those of pixel 0 fall between 0.375 and 2.625 units.
                        if (shape((x + (sx + 0.5f) / 4) / k, (y + (sy + 0.5f) / 4) / k) <= 0)
                            ++inside;
                    }
                }
                if (inside) Paint(x, y, color, static_cast<float>(inside) / 16.0f);
            }
        }
    }
    // A soft shadow: alpha falls off smoothly over `blur` units outside the shape.
    void Soft(const Shape& shape, float blur, float opacity) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // One sample is enough for so smooth a ramp. Inside the shape t clamps to 1,
                // giving full opacity; with blur 8, a distance of 4 gives half of it and 8 gives
                // none. blur must be above zero.
                float t = std::clamp(1 - shape((x + 0.5f) / k, (y + 0.5f) / k) / blur, 0.0f, 1.0f);
                Paint(x, y, Color::White(), t * t * (3 - 2 * t) * opacity);
            }
        }
    }
};

// The CRC-32 that PNG uses, without the final inversion, which Chunk applies. Passing an earlier
// result as crc continues over more data.
inline std::uint32_t Crc(const std::uint8_t* data, std::size_t size,
                         std::uint32_t crc = 0xffffffffu) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

// Most significant byte first, as PNG and the zlib checksum need.
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void Chunk(std::vector<std::uint8_t>& png, const char* type,
                  const std::vector<std::uint8_t>& data) {
    // The length counts only the data, while the checksum covers the type and the data.
    Put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Put32(png, Crc(body.data(), body.size()) ^ 0xffffffffu);
}

inline std::uint8_t Byte(float v) {
    // Dividing by alpha can land slightly above 1, which would wrap round to a dark value without
    // the clamp.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// 8-bit RGBA, straight alpha.
inline bool WritePng(const Canvas& c, const std::string& path) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < c.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < c.width; ++x) {
            const auto& p = c.px[static_cast<std::size_t>(y * c.width + x)];
            const float a = p[3];
            // Avoids dividing by zero. The invisible pixels are white, so smooth scaling does not
            // pull dark colour into the edges.
            if (a <= 0) {
                raw.insert(raw.end(), {255, 255, 255, 0});
            } else {
                raw.insert(raw.end(), {Byte(p[0] / a), Byte(p[1] / a), Byte(p[2] / a), Byte(a)});
            }
        }
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t pos = 0;
    do {
        // A stored block holds its length in 16 bits, so longer data is split: a 132x132 picture
        // has 132 * 529 = 69828 bytes and takes blocks of 65535 and 4293.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The length and then its complement go low byte first, unlike the numbers written by
        // Put32.
        z.push_back(static_cast<std::uint8_t>(n & 0xff));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n & 0xff));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos),
                 raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the bytes before they were packed into blocks, filter bytes included; zlib
    // readers check it.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(c.width));
    Put32(header, static_cast<std::uint32_t>(c.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Directories are not created: a path that cannot be opened leaves the stream failed, and the
    // caller gets false.
    return static_cast<bool>(file);
}

}  // namespace Raster
