// Draws the board's small UI pictures (rounded panels, the tile, the slot,
// the judged outlines, the chain backgrounds, the send icon) as PNGs. The
// plain shapes are white, so the game tints them with any theme colour. Run through tools/make-board-images; the PNGs are
// committed under assets/images/.
//
// Pieces made of several colours are drawn in the theme's colours (one
// picture draws faster than a stack of tinted ones, and the chain emoji's
// view has one tint for all three of its pictures). Shapes are signed
// distance functions sampled 4x4 per pixel; the PNG is written by hand
// (stored deflate blocks), so this needs nothing but the standard library.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "src/app/Theme.h"

namespace {

using Engine::Color;
using namespace App::Theme;

// Distance to a shape: negative inside.
using Shape = std::function<float(float x, float y)>;

float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    const float qx = std::fabs(x - cx) - (halfW - radius);
    const float qy = std::fabs(y - cy) - (halfH - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t);
}

// Premultiplied RGBA in floats; shapes are painted over what is there.
struct Canvas {
    int width, height;
    std::vector<std::array<float, 4>> px;
    Canvas(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w * h), {0, 0, 0, 0}) {}

    void Paint(int x, int y, Color c, float coverage) {
        const float a = c.a * coverage;
        auto& p = px[static_cast<std::size_t>(y * width + x)];
        p = {c.r * a + p[0] * (1 - a), c.g * a + p[1] * (1 - a), c.b * a + p[2] * (1 - a), a + p[3] * (1 - a)};
    }
    // Coverage of the shape, 4x4 samples per pixel.
    void Fill(const Shape& shape, Color color = Color::White()) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        if (shape(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) <= 0) ++inside;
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
                float t = std::clamp(1 - shape(x + 0.5f, y + 0.5f) / blur, 0.0f, 1.0f);
                Paint(x, y, Color::White(), t * t * (3 - 2 * t) * opacity);
            }
        }
    }
};

std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xffffffffu) {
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

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Put32(png, Crc(body.data(), body.size()) ^ 0xffffffffu);
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// 8-bit RGBA, straight alpha.
bool WritePng(const Canvas& c, const std::string& path) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < c.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < c.width; ++x) {
            const auto& p = c.px[static_cast<std::size_t>(y * c.width + x)];
            const float a = p[3];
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
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xff));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n & 0xff));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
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
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets/images";
    bool ok = true;
    auto save = [&](const Canvas& c, const char* name) {
        const std::string path = dir + "/" + name;
        if (!WritePng(c, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ok = false;
        }
    };

    // Sliced pictures: 96 px, corner radius kImageCornerRadius, sliced at
    // kImageBorder.
    const float s = 96, r = kImageCornerRadius;
    {
        Canvas c(96, 96);
        c.Fill([&](float x, float y) { return RoundedBox(x, y, s / 2, s / 2, s / 2, s / 2, r); });
        save(c, "rounded.png");
    }
    {
        Canvas c(64, 64);
        c.Fill([](float x, float y) { return std::hypot(x - 32, y - 32) - 31; });
        save(c, "circle.png");
    }
    {
        // Send: a paper plane pointing right.
        Canvas c(64, 64);
        c.Fill([](float x, float y) {
            // Triangle (8,10) (58,32) (8,54) with a notch at the back.
            auto edge = [&](float ax, float ay, float bx, float by) {
                const float nx = by - ay, ny = ax - bx, len = std::hypot(nx, ny);
                return ((x - ax) * nx + (y - ay) * ny) / len;
            };
            const float tri = std::max({edge(8, 10, 58, 32), edge(58, 32, 8, 54), edge(8, 54, 20, 32),
                                        edge(20, 32, 8, 10)});
            return tri;
        });
        save(c, "send.png");
    }
    {
        // Chain emoji backgrounds: plain, picked right (filled, even ring),
        // picked wrong (filled, dashed ring).
        auto box = [&](float x, float y, float inset) {
            return RoundedBox(x, y, s / 2, s / 2, s / 2 - inset, s / 2 - inset, r - inset);
        };
        Canvas normal(96, 96);
        normal.Fill([&](float x, float y) { return box(x, y, 0); }, kChainBorder);
        normal.Fill([&](float x, float y) { return box(x, y, 3); }, kChainFace);
        save(normal, "chain_normal.png");
        Canvas right(96, 96);
        right.Fill([&](float x, float y) { return box(x, y, 0); }, kRight);
        right.Fill([&](float x, float y) { return box(x, y, 7); }, kChainRightFace);
        save(right, "chain_right.png");
        Canvas wrong(96, 96);
        wrong.Fill([&](float x, float y) { return box(x, y, 0); }, kChainWrongFace);
        wrong.Fill(
            [&](float x, float y) {
                const float ring = std::fabs(box(x, y, 5)) - 5;
                const float stripe = std::fmod(std::fabs(x + y) + 1000.0f, 24.0f);
                return stripe < 8 ? std::max(ring, 1.0f) : ring;
            },
            kWrong);
        save(wrong, "chain_wrong.png");
    }
    {
        // Baked pieces, so a tile or a slot is one picture instead of a
        // stack of tinted ones: the tile face over its soft shadow, the
        // slot with its border.
        Canvas tile(96, 96);
        tile.Soft([&](float x, float y) { return RoundedBox(x, y, s / 2, s / 2 + 5, s / 2 - 10, s / 2 - 10, r - 8); },
                  8, kShadow.a);
        for (auto& p : tile.px) {
            // The shadow's colour (premultiplied).
            p = {kShadow.r * p[3], kShadow.g * p[3], kShadow.b * p[3], p[3]};
        }
        tile.Fill([&](float x, float y) { return RoundedBox(x, y, s / 2, s / 2 - 2, s / 2 - 4, s / 2 - 6, r - 4); }, kTile);
        save(tile, "tile.png");
        Canvas slot(96, 96);
        slot.Fill([&](float x, float y) { return RoundedBox(x, y, s / 2, s / 2, s / 2, s / 2, r); }, kSlotBorder);
        slot.Fill([&](float x, float y) { return RoundedBox(x, y, s / 2, s / 2, s / 2 - 5, s / 2 - 5, r - 5); }, kSlot);
        save(slot, "slot.png");
        // The shadow of a lifted tile: a soft white blob, tinted and faded
        // in by the game.
        Canvas lift(96, 96);
        lift.Soft([&](float x, float y) { return RoundedBox(x, y, s / 2, s / 2, s / 2 - 18, s / 2 - 18, r - 14); }, 16,
                  1);
        save(lift, "lift_shadow.png");
    }
    {
        // Judged outlines: a ring around the tile and a badge on its corner,
        // sliced at kOutlineBorder. Right: even ring and a check; wrong:
        // dashed ring and a cross.
        const float size = 128, m = kOutlineMargin, badge = kBadgeSize / 2;
        auto ring = [&](float x, float y) {
            return std::fabs(RoundedBox(x, y, size / 2, size / 2, size / 2 - m + 4, size / 2 - m + 4, r + 4)) - 4;
        };
        const float bx = size - m - 2, by = m + 2;  // badge centre, top right
        auto circle = [&](float x, float y) { return std::hypot(x - bx, y - by) - badge; };
        Canvas right(128, 128);
        right.Fill(ring, kRight);
        right.Fill(circle, kRight);
        right.Fill([&](float x, float y) {
            return std::min(Segment(x, y, bx - 13, by + 1, bx - 4, by + 10), Segment(x, y, bx - 4, by + 10, bx + 13, by - 8)) -
                   4;
        });
        save(right, "outline_right.png");
        Canvas wrong(128, 128);
        wrong.Fill(
            [&](float x, float y) {
                const float stripe = std::fmod(std::fabs(x + y) + 1000.0f, 24.0f);
                return stripe < 8 ? std::max(ring(x, y) - 1, 1.0f) : ring(x, y) - 1;
            },
            kWrong);
        wrong.Fill(circle, kWrong);
        wrong.Fill([&](float x, float y) {
            return std::min(Segment(x, y, bx - 10, by - 10, bx + 10, by + 10), Segment(x, y, bx + 10, by - 10, bx - 10, by + 10)) -
                   4;
        });
        save(wrong, "outline_wrong.png");
    }
    {
        // Read checkmarks of the player's bubbles: one tick when sent, two
        // brighter ones once read.
        auto tick = [](float x, float y, float dx) {
            return std::min(Segment(x, y, dx + 6, 21, dx + 16, 31), Segment(x, y, dx + 16, 31, dx + 36, 9)) - 3.2f;
        };
        Canvas sent(64, 40);
        sent.Fill([&](float x, float y) { return tick(x, y, 10); }, kSeenSent);
        save(sent, "check_sent.png");
        Canvas read(64, 40);
        read.Fill([&](float x, float y) { return std::min(tick(x, y, 2), tick(x, y, 16)); }, kSeenRead);
        save(read, "check_read.png");
    }
    return ok ? 0 : 1;
}
