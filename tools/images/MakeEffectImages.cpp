// Draws the particle pictures of the visual effects as PNGs (a soft spark, a
// droplet, a hair strand, a "+1", a gold coin and a confetti ribbon) and the
// game background of each conversation theme. The white particles are
// tinted by the effects' colours; the coin keeps its gold. The backgrounds
// are small soft gradients that the screen stretches smoothly.
// Run through tools/make-board-images; the PNGs are committed under
// assets/images/.

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/images/Raster.h"

using Engine::Color;
using namespace Raster;

namespace {

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// A soft round glow with a four-pointed glint.
Canvas Spark() {
    Canvas c(64, 64);
    c.Soft([](float x, float y) { return Circle(x, y, 32, 32, 2); }, 26, 0.45f);
    c.Fill([](float x, float y) {
        const float dx = std::fabs(x - 32), dy = std::fabs(y - 32);
        // A star: thin near the tips, round in the middle.
        return std::min(dx * 5 + dy - 26, dy * 5 + dx - 26) / 4;
    });
    c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 6); });
    return c;
}

// A round drop with a soft edge and a brighter core.
Canvas Droplet() {
    Canvas c(32, 32);
    c.Soft([](float x, float y) { return Circle(x, y, 16, 16, 8); }, 6, 0.9f);
    c.Fill([](float x, float y) { return Circle(x, y, 16, 16, 8); });
    return c;
}

// One curly strand of hair along the picture's height.
Canvas Strand() {
    Canvas c(24, 96);
    c.Fill([](float x, float y) {
        float best = 1e9f;
        // A sine wave, thinner at both ends.
        for (int i = 0; i < 48; ++i) {
            const float t0 = static_cast<float>(i) / 48, t1 = static_cast<float>(i + 1) / 48;
            const float ax = 12 + 6 * std::sin(t0 * 9.0f), ay = 4 + t0 * 88;
            const float bx = 12 + 6 * std::sin(t1 * 9.0f), by = 4 + t1 * 88;
            const float width = 1.0f + 1.6f * std::sin(t0 * 3.14159f);
            best = std::min(best, Segment(x, y, ax, ay, bx, by) - width);
        }
        return best;
    });
    return c;
}

// "+1" in heavy rounded strokes with a dark rim, so it reads on any colour.
Canvas PlusOne() {
    Canvas c(112, 72);
    auto glyph = [](float x, float y, float grow) {
        const float plus =
            std::min(Segment(x, y, 12, 36, 48, 36), Segment(x, y, 30, 18, 30, 54)) - 7 - grow;
        const float one =
            std::min(Segment(x, y, 80, 10, 80, 62), Segment(x, y, 80, 10, 66, 22)) - 7 - grow;
        return std::min(plus, one);
    };
    c.Fill([&](float x, float y) { return glyph(x, y, 3.5f); }, Color(0, 0, 0, 0.35f));
    c.Fill([&](float x, float y) { return glyph(x, y, 0); });
    return c;
}

// A gold coin: rim, face, an embossed star and a highlight.
Canvas Coin() {
    Canvas c(64, 64);
    const Color rim(0.80f, 0.52f, 0.08f, 1), face(1.0f, 0.80f, 0.22f, 1),
        mark(0.90f, 0.62f, 0.10f, 1);
    c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 30); }, rim);
    c.Fill([](float x, float y) { return Circle(x, y, 32, 32, 24); }, face);
    c.Fill(
        [](float x, float y) {
            // A five-pointed star by its angle.
            const float dx = x - 32, dy = y - 33;
            const float a = std::atan2(dy, dx) + 1.5708f;
            const float k = std::cos(5 * a) * 0.5f + 0.5f;
            return std::hypot(dx, dy) - (6 + 7 * k);
        },
        mark);
    c.Fill([](float x, float y) { return Circle(x, y, 22, 20, 5); }, Color(1, 1, 0.85f, 0.8f));
    return c;
}

// A confetti ribbon: a little rounded rectangle.
Canvas Ribbon() {
    Canvas c(16, 32);
    c.Fill([](float x, float y) { return RoundedBox(x, y, 8, 16, 7, 15, 3); });
    return c;
}

// A soft vertical gradient from top to bottom with a faint glow near the top.
Canvas Backdrop(Color top, Color bottom, Color glow) {
    Canvas c(90, 160);
    for (int y = 0; y < c.height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(c.height - 1);
        const float k = t * t * (3 - 2 * t);
        const Color row(top.r + (bottom.r - top.r) * k, top.g + (bottom.g - top.g) * k,
                        top.b + (bottom.b - top.b) * k, 1);
        for (int x = 0; x < c.width; ++x) {
            const float d =
                std::hypot((static_cast<float>(x) - 62) / 70, (static_cast<float>(y) - 30) / 70);
            const float g = std::max(0.0f, 1 - d) * glow.a;
            c.Paint(x, y, row, 1);
            c.Paint(x, y, Color(glow.r, glow.g, glow.b, 1), g * g);
        }
    }
    return c;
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
    save(Spark(), "fx_spark.png");
    save(Droplet(), "fx_droplet.png");
    save(Strand(), "fx_strand.png");
    save(PlusOne(), "fx_plus_one.png");
    save(Coin(), "fx_coin.png");
    save(Ribbon(), "fx_ribbon.png");
    // One per conversation theme (the alphabet's level category).
    save(Backdrop(Color::Rgb(0xEAF6EE), Color::Rgb(0xFFF6E6), Color(1, 1, 0.94f, 0.55f)),
         "bg_animals.png");
    save(Backdrop(Color::Rgb(0xE6F0FB), Color::Rgb(0xE9F4E4), Color(1, 0.98f, 0.9f, 0.5f)),
         "bg_camping.png");
    save(Backdrop(Color::Rgb(0xEEE8F7), Color::Rgb(0xFBEDE3), Color(1, 0.93f, 0.85f, 0.5f)),
         "bg_halloween.png");
    return ok ? 0 : 1;
}
