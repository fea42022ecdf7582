// Draws the board's small UI pictures (rounded panels, the tile, the slot,
// the judged outlines, the chain backgrounds, the send icon) as PNGs. The
// plain shapes are white, so the game tints them with any theme colour. Run through tools/make-board-images; the PNGs are
// committed under assets/images/.
//
// Pieces made of several colours are drawn in the theme's colours (one
// picture draws faster than a stack of tinted ones, and the chain emoji's
// view has one tint for all three of its pictures). The drawing helpers are
// in Raster.h.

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
#include "tools/images/Raster.h"

using Engine::Color;
using namespace App::Theme;
using namespace Raster;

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
