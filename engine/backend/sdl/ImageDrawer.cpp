#include "engine/backend/sdl/ImageDrawer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/DrawMath.h"
#include "engine/backend/sdl/RenderPass.h"
#include "engine/backend/sdl/SoftwareBlitter.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Image.h"

namespace Engine {

using namespace Draw;

namespace {

// Off the clip (grown by margin on each side): counted as culled.
bool Culled(RenderPass& pass, const SDL_FRect& r, float margin = 0) {
    if (!pass.Outside(r.x - margin, r.y - margin, r.x + r.w + margin, r.y + r.h + margin))
        return false;
    ++pass.stats.culled;
    return true;
}

// Output pixels per sprite pixel of a sliced image: its borders keep their pixels.
float SlicedPerPixel(const Placement& place, const Image& image) {
    return std::abs(place.scale.x) / std::max(image.PixelsPerUnitMultiplier(), 1e-6f);
}

// The copy made for an image drawn at perPixel of its full scale; none at
// full scale or when that copy was not made.
const Picture::Scaled* ScaledCopy(const Picture& picture, float perPixel) {
    const int scale = AssetStore::ImageScaleFor(perPixel);
    if (scale >= AssetStore::kImageScales) return nullptr;
    const Picture::Scaled& scaled = picture.scaled[static_cast<std::size_t>(scale - 1)];
    return scaled.texture ? &scaled : nullptr;
}

// The quad's part of a w x h picture, in its pixels (top-down).
SDL_Rect SourceRect(const ImageQuad& q, float w, float h) {
    return {static_cast<int>(std::lround(q.uv.x * w)),
            static_cast<int>(std::lround((1 - q.uv.y - q.uv.height) * h)),
            std::max(1, static_cast<int>(std::lround(q.uv.width * w))),
            std::max(1, static_cast<int>(std::lround(q.uv.height * h)))};
}

}  // namespace

bool ImageDrawer::DrawStretchedDirect(SDL_Texture* texture, SDL_Surface* source,
                                      const SDL_Rect& src, const SDL_Rect& dst, Color color) {
    // Untinted, scaled and wholly inside the clip: SDL clips a stretch by
    // moving its source rect, which may sample other pixels than the whole.
    if (!_blitter.Surface() || !source || (src.w == dst.w && src.h == dst.h)) return false;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode != SDL_ScaleModeLinear) return false;
    const SDL_Color c = ToSdl(color);
    if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return false;
    if (!_blitter.WhollyInside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) return false;
    _blitter.BeforeDirect();
    return _stretches.Draw(source, src, _blitter.Surface(), dst.x, dst.y, dst.w, dst.h,
                           _sprites.Generation());
}

bool ImageDrawer::DrawSlicedDirect(const Picture& picture, const std::vector<ImageQuad>& quads,
                                   const Image& image, Color color) {
    if (!_blitter.Surface() || picture.placeholder) return false;
    const Placement place = PlacementOf(image.GetTransform(), _pass.height);
    // The scale of the image made for this size, as the SDL path picks it.
    const Picture::Scaled* scaled = ScaledCopy(picture, SlicedPerPixel(place, image));
    SDL_Surface* pixels = scaled ? scaled->pixels : picture.pixels;
    SDL_Texture* texture = scaled ? scaled->texture : picture.levels[0];
    if (!pixels) return false;
    const SDL_Color m = ToSdl(color);  // tint and alpha, once for the image
    const float w = static_cast<float>(pixels->w), h = static_cast<float>(pixels->h);
    for (const ImageQuad& q : quads) {
        const SDL_FRect dst = OutputRect(place, q.rect);
        if (dst.w <= 0 || dst.h <= 0 || Culled(_pass, dst)) continue;
        const SDL_Rect src = SourceRect(q, w, h);
        // Edges snapped as the SDL path snaps them.
        const int x0 = static_cast<int>(std::lround(dst.x)),
                  y0 = static_cast<int>(std::lround(dst.y));
        const int x1 = static_cast<int>(std::lround(dst.x + dst.w)),
                  y1 = static_cast<int>(std::lround(dst.y + dst.h));
        if (x1 <= x0 || y1 <= y0) continue;
        std::uint32_t argb = 0;
        if (x1 - x0 == src.w && y1 - y0 == src.h && src.x + src.w <= pixels->w &&
            src.y + src.h <= pixels->h) {
            _blitter.DirectCopy(pixels, src.x, src.y, x0, y0, src.w, src.h, m);  // a corner, 1:1
        } else if (_blitter.UniformColor(pixels, src.x, src.y, src.w, src.h, argb)) {
            // A flat edge or middle: stretching it is a fill.
            const unsigned a = SoftwareBlitter::Modulate(argb >> 24, m.a);
            const unsigned r = SoftwareBlitter::Modulate((argb >> 16) & 0xff, m.r),
                           g = SoftwareBlitter::Modulate((argb >> 8) & 0xff, m.g),
                           b = SoftwareBlitter::Modulate(argb & 0xff, m.b);
            _blitter.DirectBlend(x0, y0, x1, y1, (a << 24) | (r << 16) | (g << 8) | b);
        } else {
            SetTextureColor(texture, color);
            const SDL_Rect snapped{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopy(_pass.renderer, texture, &src, &snapped);
            _blitter.SdlDrew();
        }
        ++_pass.stats.images;
    }
    return true;
}

void ImageDrawer::DrawImage(const Image& image, float groupAlpha) {
    // As Graphic::EffectiveColor, with the group alpha found on the way down.
    Color color = image.GetColor() * image.Tint();
    color.a *= groupAlpha;
    if (color.a <= 0) return;
    // Every quad lies inside the node's rect: cull by it first.
    const Placement place = PlacementOf(image.GetTransform(), _pass.height);
    if (const RectTransform* rt = image.GetRectTransform()) {
        const SDL_FRect whole = OutputRect(place, rt->GetRect());
        if (Culled(_pass, whole, 1)) return;
    }
    const Sprite* sprite = image.GetSprite();
    const Picture* picture = sprite ? &_sprites.Get(*sprite) : nullptr;  // learns the size first
    const std::vector<ImageQuad> quads = image.Quads();
    if (picture && quads.size() > 1 && DrawSlicedDirect(*picture, quads, image, color)) return;
    if (!picture) {
        const SDL_Color c = ToSdl(color);
        const bool direct = _blitter.CanFill(c);
        if (!direct) {
            SDL_SetRenderDrawBlendMode(_pass.renderer,
                                       c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_pass.renderer, c.r, c.g, c.b, c.a);
        }
        for (const ImageQuad& q : quads) {
            const SDL_FRect dst = OutputRect(place, q.rect);
            if (Culled(_pass, dst)) continue;
            if (direct) {
                _blitter.DirectFill(dst, c);
            } else {
                // Edges rounded as the direct fill rounds them.
                const int x0 = static_cast<int>(std::lround(dst.x)),
                          y0 = static_cast<int>(std::lround(dst.y));
                const SDL_Rect whole{x0, y0, static_cast<int>(std::lround(dst.x + dst.w)) - x0,
                                     static_cast<int>(std::lround(dst.y + dst.h)) - y0};
                if (whole.w > 0 && whole.h > 0) SDL_RenderFillRect(_pass.renderer, &whole);
                _blitter.SdlDrew();
            }
            ++_pass.stats.images;
        }
        return;
    }
    const bool sliced = quads.size() > 1;
    for (const ImageQuad& q : quads) {
        const SDL_FRect dst = OutputRect(place, q.rect);
        if (dst.w <= 0 || dst.h <= 0 || Culled(_pass, dst)) continue;
        // Sliced borders keep their pixels; a simple picture uses the
        // smallest copy that still covers it. An image drawn smaller than its
        // full scale comes from the scale made for that size, if it has one.
        const Picture::Scaled* scaled = ScaledCopy(
            *picture,
            sliced ? SlicedPerPixel(place, image)
                   : dst.w / std::max(q.uv.width * static_cast<float>(picture->Width()), 1e-6f));
        const int level = sliced || scaled
                              ? 0
                              : picture->LevelFor(dst.w / std::max(q.uv.width, 1e-6f),
                                                  dst.h / std::max(q.uv.height, 1e-6f));
        SDL_Texture* texture = scaled ? scaled->texture : _sprites.Level(*picture, level);
        const float w = static_cast<float>(scaled ? scaled->width : picture->widths[level]);
        const float h = static_cast<float>(scaled ? scaled->height : picture->heights[level]);
        const SDL_Rect src = SourceRect(q, w, h);
        SetTextureColor(texture, color);
        // Snap edges, not origins and sizes, so neighbouring slices share
        // their edge pixel and leave no seam.
        const int x0 = static_cast<int>(std::lround(dst.x)),
                  y0 = static_cast<int>(std::lround(dst.y));
        const SDL_Rect snapped{x0, y0, static_cast<int>(std::lround(dst.x + dst.w)) - x0,
                               static_cast<int>(std::lround(dst.y + dst.h)) - y0};
        if (snapped.w <= 0 || snapped.h <= 0) continue;
        if (DrawStretchedDirect(texture,
                                scaled       ? scaled->pixels
                                : level == 0 ? picture->pixels
                                             : nullptr,
                                src, snapped, color)) {
            ++_pass.stats.images;
            ++_pass.stats.stretched;
            continue;
        }
        SDL_RenderCopy(_pass.renderer, texture, &src, &snapped);
        _blitter.SdlDrew();
        ++_pass.stats.images;
    }
}

}  // namespace Engine
