// Draws the board's small UI pictures (rounded panels, the tile, the slot,
// the judged outlines, the chain backgrounds, the send icon) as PNGs. The
// plain shapes are white, so the game tints them with any theme colour. Run through
// tools/make-board-images; the PNGs are committed under assets/images/.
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
#include <initializer_list>
#include <string>
#include <vector>

#include "src/app/Theme.h"
#include "tools/images/Raster.h"

using Engine::Color;
using namespace App::Theme;
using namespace Raster;

namespace {

// The scale being drawn: 3 is one pixel per canvas unit, 1 a third of that.
int gScale = 3;

// One scale of every picture.
bool DrawAll(const std::string& dir) {
    bool ok = true;
    auto save = [&](const Canvas& c, const char* name) {
        std::string file = name;
        if (gScale != 3) file.insert(file.rfind('.'), "@" + std::to_string(gScale) + "x");
        const std::string path = dir + "/" + file;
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
        // A ring with the tiles' rounded corners, 9 units thick: the keyboard
        // focus and the cell a carried tile would land in (tinted by the game).
        Canvas c(96, 96);
        c.Fill([&](float x, float y) {
            const float outer = RoundedBox(x, y, s / 2, s / 2, s / 2, s / 2, r);
            const float inner = RoundedBox(x, y, s / 2, s / 2, s / 2 - 9, s / 2 - 9, r - 9);
            return std::max(outer, -inner);
        });
        save(c, "ring.png");
    }
    {
        // The send control's disc, as big as it is shown.
        const float d = kSendSize;
        Canvas c(static_cast<int>(d), static_cast<int>(d));
        c.Fill([&](float x, float y) { return std::hypot(x - d / 2, y - d / 2) - d / 2 + 1; });
        save(c, "circle.png");
    }
    {
        // Send: a paper plane flying up and right, its fold a thin gap from
        // the nose back to where the wings meet.
        const float d = kSendSize - 2 * kSendIconInset, u = d / 24;
        Canvas c(static_cast<int>(d), static_cast<int>(d));
        const std::array<float, 2> nose{22 * u, 2 * u}, left{2 * u, 10.5f * u},
            fold{10 * u, 14 * u}, tail{13.5f * u, 22 * u};
        // The crease stops short of the nose, which stays one point.
        const float t0 = 0.3f, cx = nose[0] + (fold[0] - nose[0]) * t0,
                    cy = nose[1] + (fold[1] - nose[1]) * t0;
        c.Fill([&](float x, float y) {
            const float wings =
                std::min(Convex(x, y, {nose, left, fold}), Convex(x, y, {nose, fold, tail}));
            const float crease = 0.8f * u - Segment(x, y, cx, cy, fold[0], fold[1]);
            return std::max(wings, crease);
        });
        save(c, "send.png");
    }
    {
        // Chain emoji backgrounds: plain, picked right (filled, thick ring),
        // picked wrong (filled, thin ring in the wrong colour).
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
        wrong.Fill([&](float x, float y) { return box(x, y, 0); }, kWrong);
        wrong.Fill([&](float x, float y) { return box(x, y, 5); }, kChainWrongFace);
        save(wrong, "chain_wrong.png");
    }
    {
        // Baked pieces, so a tile or a slot is one picture instead of a
        // stack of tinted ones: the tile face over its soft shadow, the
        // slot with its border.
        Canvas tile(96, 96);
        tile.Soft(
            [&](float x, float y) {
                return RoundedBox(x, y, s / 2, s / 2 + 5, s / 2 - 10, s / 2 - 10, r - 8);
            },
            8, kShadow.a);
        for (auto& p : tile.px) {
            // The shadow's colour (premultiplied).
            p = {kShadow.r * p[3], kShadow.g * p[3], kShadow.b * p[3], p[3]};
        }
        tile.Fill(
            [&](float x, float y) {
                return RoundedBox(x, y, s / 2, s / 2 - 2, s / 2 - 4, s / 2 - 6, r - 4);
            },
            kTile);
        save(tile, "tile.png");
        Canvas slot(96, 96);
        slot.Fill([&](float x, float y) { return RoundedBox(x, y, s / 2, s / 2, s / 2, s / 2, r); },
                  kSlotBorder);
        slot.Fill(
            [&](float x, float y) {
                return RoundedBox(x, y, s / 2, s / 2, s / 2 - 4, s / 2 - 4, r - 4);
            },
            kSlot);
        save(slot, "slot.png");
        // The shadow of a lifted tile: a soft white blob, tinted and faded
        // in by the game.
        Canvas lift(96, 96);
        lift.Soft(
            [&](float x, float y) {
                return RoundedBox(x, y, s / 2, s / 2, s / 2 - 18, s / 2 - 18, r - 14);
            },
            16, 1);
        save(lift, "lift_shadow.png");
    }
    {
        // Judged outlines, sliced at kOutlineBorder: a solid ring hugging the
        // tile (from just inside its edge to kOutlineMargin past it) and a
        // badge inside its top right corner. Right: a check; wrong: a cross.
        const float size = 132, m = kOutlineMargin, badge = kBadgeSize / 2;
        auto ring = [&](float x, float y) {
            const float outer = RoundedBox(x, y, size / 2, size / 2, size / 2, size / 2, r + m);
            const float inner =
                RoundedBox(x, y, size / 2, size / 2, size / 2 - m - 3, size / 2 - m - 3, r - 3);
            return std::max(outer, -inner);
        };
        const float bx = size - m - badge - 4, by = m + badge + 4;  // badge centre, top right
        auto circle = [&](float x, float y) { return std::hypot(x - bx, y - by) - badge; };
        const float g = badge * 0.45f;  // half the glyph's size
        Canvas right(132, 132);
        right.Fill(ring, kRight);
        right.Fill(circle, kRight);
        right.Fill([&](float x, float y) {
            return std::min(Segment(x, y, bx - g, by + 0.1f * g, bx - 0.3f * g, by + 0.75f * g),
                            Segment(x, y, bx - 0.3f * g, by + 0.75f * g, bx + g, by - 0.65f * g)) -
                   3.5f;
        });
        save(right, "outline_right.png");
        Canvas wrong(132, 132);
        wrong.Fill(ring, kWrong);
        wrong.Fill(circle, kWrong);
        wrong.Fill([&](float x, float y) {
            const float h = g * 0.8f;
            return std::min(Segment(x, y, bx - h, by - h, bx + h, by + h),
                            Segment(x, y, bx + h, by - h, bx - h, by + h)) -
                   3.5f;
        });
        save(wrong, "outline_wrong.png");
    }
    {
        // Read checkmarks of the player's bubbles: one tick when sent, two
        // brighter ones once read.
        auto tick = [](float x, float y, float dx) {
            return std::min(Segment(x, y, dx + 6, 21, dx + 16, 31),
                            Segment(x, y, dx + 16, 31, dx + 36, 9)) -
                   3.2f;
        };
        Canvas sent(64, 40);
        sent.Fill([&](float x, float y) { return tick(x, y, 10); }, kSeenSent);
        save(sent, "check_sent.png");
        Canvas read(64, 40);
        read.Fill([&](float x, float y) { return std::min(tick(x, y, 2), tick(x, y, 16)); },
                  kSeenRead);
        save(read, "check_read.png");
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets/images";
    bool ok = true;
    for (int scale = 1; scale <= 3; ++scale) {
        gScale = scale;
        Canvas::drawScale = static_cast<float>(scale) / 3;
        ok = DrawAll(dir) && ok;
    }
    return ok ? 0 : 1;
}
