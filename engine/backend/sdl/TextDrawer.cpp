#include "engine/backend/sdl/TextDrawer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/sdl/DrawMath.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/RenderPass.h"
#include "engine/backend/sdl/SoftwareBlitter.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/TtfFont.h"
#include "engine/core/Utf16.h"
#include "engine/ui/Text.h"

namespace Engine {

using namespace Draw;

namespace {
// A raster this close to the size shown is drawn as it is: a pixel size is
// whole, the size shown seldom is (at most half a pixel off).
constexpr float kWholePixelSlack = 0.1f;
}  // namespace

Rect TextDrawer::Reach(const Text& text) {
    const Rect g = text.GlyphBounds();
    const float m = 2 * text.FontSize();
    return Rect(g.x - m, g.y - m, g.width + 2 * m, g.height + 2 * m);
}

void TextDrawer::DrawText(const Text& text, float groupAlpha) {
    const std::vector<TextGlyph>& glyphs = text.Glyphs();
    if (glyphs.empty()) return;
    // Tint and group alpha, without the graphic's own colour.
    Color modulation = text.Tint();
    modulation.a *= groupAlpha;
    if (modulation.a <= 0) return;
    const Placement place = PlacementOf(text.GetTransform(), _pass.height);
    const float fontSize = text.FontSize();
    const float outputSize = fontSize * std::abs(place.scale.y);
    if (outputSize < 0.5f) return;
    {
        // The whole label first.
        const SDL_FRect whole = OutputRect(place, Reach(text));
        if (_pass.Outside(whole.x, whole.y, whole.x + whole.w, whole.y + whole.h)) {
            _pass.stats.culled += static_cast<int>(glyphs.size());
            return;
        }
    }
    const std::u16string& visible = text.VisibleText();

    // Font, face and raster size change only between runs of glyphs.
    const IFont* runFont = nullptr;
    FontStyle runStyle = FontStyle::Regular;
    bool inRun = false;
    const TtfFont* ttf = nullptr;
    TtfFont* face = nullptr;
    int rasterSize = 0;
    for (const TextGlyph& g : glyphs) {
        const Color color = g.color * modulation;
        if (color.a <= 0) continue;
        if (!inRun || g.font != runFont || g.style != runStyle) {
            inRun = true;
            runFont = g.font;
            runStyle = g.style;
            ttf = g.font ? g.font->AsTtfFont() : nullptr;
            // A font that is not ours (a test font) draws with our face.
            face = ttf && !ttf->IsBitmap() ? const_cast<TtfFont*>(ttf)
                   : _fonts.IsLoaded()     ? _fonts.Face(g.style)
                                           : nullptr;
            rasterSize = face ? face->RasterSizeFor(outputSize) : 0;
        }
        if (g.source == GlyphSource::Fallback && (!ttf || ttf->IsBitmap())) {
            // Emoji: the whole sequence as one colour picture, a square as
            // tall as the line (the text's ascent and descent), centred on
            // its box, so it sits with the letters at their height.
            const float side =
                std::min(g.topRight.y - g.bottomLeft.y, g.topRight.x - g.bottomLeft.x);
            const Vec2 centre = (g.bottomLeft + g.topRight) * 0.5f;
            const Vec2 a = place.ToOutput(centre - Vec2(side, side) * 0.5f);
            const Vec2 b = place.ToOutput(centre + Vec2(side, side) * 0.5f);
            const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                std::abs(b.y - a.y)};
            if (_pass.Outside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) {
                ++_pass.stats.culled;
                continue;
            }
            _utf8 = Utf16ToUtf8(std::u16string_view(visible).substr(
                static_cast<std::size_t>(g.firstUnit),
                static_cast<std::size_t>(std::max(g.unitCount, 1))));
            const Picture& picture = _sprites.Emoji(_utf8);
            const int level = picture.LevelFor(dst.w, dst.h);
            SDL_Texture* texture = _sprites.Level(picture, level);
            if (!texture) continue;
            SetTextureColor(texture, Color(1, 1, 1, color.a));
            SDL_RenderCopyF(_pass.renderer, texture, nullptr, &dst);
            _blitter.SdlDrew();
            ++_pass.stats.glyphs;
            continue;
        }
        // Text glyph.
        if (!face) continue;
        const AtlasGlyph& atlasGlyph = _atlas.Get(*face, rasterSize, g.codePoint);
        if (!atlasGlyph.texture) continue;
        const float k = outputSize / static_cast<float>(rasterSize);
        const Vec2 pen = place.ToOutput({g.bottomLeft.x, g.baseline});
        const SDL_FRect dst{pen.x + static_cast<float>(atlasGlyph.left) * k,
                            pen.y - static_cast<float>(atlasGlyph.top) * k,
                            static_cast<float>(atlasGlyph.width) * k,
                            static_cast<float>(atlasGlyph.height) * k};
        if (_pass.Outside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) {
            ++_pass.stats.culled;
            continue;
        }
        const SDL_Rect src{atlasGlyph.x, atlasGlyph.y, atlasGlyph.width, atlasGlyph.height};
        // Rastered at the size shown (to the nearest pixel size): drawn as
        // rastered, never resampled, from a pen snapped to whole pixels, so
        // the glyphs stay sharp and every gap comes out the same.
        if (std::abs(k - 1.0f) < kWholePixelSlack) {
            const SDL_Rect whole{static_cast<int>(std::lround(pen.x)) + atlasGlyph.left,
                                 static_cast<int>(std::lround(pen.y)) - atlasGlyph.top,
                                 atlasGlyph.width, atlasGlyph.height};
            if (_blitter.Surface() && atlasGlyph.coverage) {
                _blitter.DirectGlyph(whole.x, whole.y, atlasGlyph, ToSdl(color));
            } else {
                SetTextureColor(atlasGlyph.texture, color);
                SDL_RenderCopy(_pass.renderer, atlasGlyph.texture, &src, &whole);
                _blitter.SdlDrew();
            }
        } else {
            SetTextureColor(atlasGlyph.texture, color);
            SDL_RenderCopyF(_pass.renderer, atlasGlyph.texture, &src, &dst);
            _blitter.SdlDrew();
        }
        ++_pass.stats.glyphs;
    }
}

}  // namespace Engine
