#include "engine/backend/sdl/SceneRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/TtfFont.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"

namespace Engine {

struct SceneRenderer::Buffers {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::string utf8;
};

namespace {
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Where a node's local space lands in the output: world = origin + local *
// scale (there is no rotation), then y flips.
struct Placement {
    Vec2 origin;
    Vec2 scale;
    float height;
    Vec2 ToOutput(Vec2 local) const {
        return {origin.x + local.x * scale.x, height - (origin.y + local.y * scale.y)};
    }
};

Placement PlacementOf(const Transform& t, float outputHeight) {
    const Vec3 o = t.TransformPoint(Vec3(0, 0, 0));
    const Vec3 s = t.LossyScale();
    return {{o.x, o.y}, {s.x, s.y}, outputHeight};
}

// Output rect of a local rect (y down, min corner first).
SDL_FRect OutputRect(const Placement& p, const Rect& local) {
    const Vec2 a = p.ToOutput(local.Min());
    const Vec2 b = p.ToOutput(local.Max());
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Tint and CanvasGroup alpha, without the graphic's own colour.
Color Modulation(const Graphic& g) {
    Color m = g.Tint();
    m.a *= CanvasGroup::AlphaOf(g.GetGameObject());
    return m;
}

void SetTextureColor(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts, AssetStore& assets)
    : _renderer(renderer),
      _fonts(fonts),
      _atlas(std::make_unique<GlyphAtlas>(renderer)),
      _sprites(std::make_unique<SpriteTextures>(renderer, fonts, assets)),
      _buffers(std::make_unique<Buffers>()) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::BeginOutput() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _outputWidth = static_cast<float>(w);
    _outputHeight = static_cast<float>(h);
    _stats = {};
    _clipSet = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    _sdlClip = {};
}

void SceneRenderer::Render(const Scene& scene) {
    BeginOutput();
    const SDL_Color c = ToSdl(_clearColor);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
    SdlDrew();
    for (const auto& root : scene.Roots()) DrawNode(*root, Clip{});
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_direct) BeforeDirect();  // everything is in the surface when this returns
}

void SceneRenderer::BeforeDirect() {
    if (!_sdlPending) return;
    SDL_RenderFlush(_renderer);
    _sdlPending = false;
}

namespace {
// The part of [x0, x1) x [y0, y1) inside the clip and the surface.
bool ClipSpan(int& x0, int& y0, int& x1, int& y1, bool clipOn, float cx0, float cy0, float cx1,
              float cy1, int w, int h) {
    if (clipOn) {
        x0 = std::max(x0, static_cast<int>(cx0));
        y0 = std::max(y0, static_cast<int>(cy0));
        x1 = std::min(x1, static_cast<int>(cx1));
        y1 = std::min(y1, static_cast<int>(cy1));
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w);
    y1 = std::min(y1, h);
    return x1 > x0 && y1 > y0;
}

Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}
}  // namespace

void SceneRenderer::DirectFill(const SDL_FRect& dst, const SDL_Color& c) {
    int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
    int x1 = static_cast<int>(std::lround(dst.x + dst.w)),
        y1 = static_cast<int>(std::lround(dst.y + dst.h));
    if (!ClipSpan(x0, y0, x1, y1, _current.on, _current.x0, _current.y0, _current.x1, _current.y1,
                  _direct->w, _direct->h))
        return;
    BeforeDirect();
    const Uint32 pixel = SDL_MapRGBA(_direct->format, c.r, c.g, c.b, c.a);
    for (int y = y0; y < y1; ++y) std::fill(Row(_direct, y) + x0, Row(_direct, y) + x1, pixel);
}

void SceneRenderer::DirectGlyph(int x, int y, const AtlasGlyph& glyph, const SDL_Color& c) {
    int x0 = x, y0 = y, x1 = x + glyph.width, y1 = y + glyph.height;
    if (!ClipSpan(x0, y0, x1, y1, _current.on, _current.x0, _current.y0, _current.x1, _current.y1,
                  _direct->w, _direct->h))
        return;
    BeforeDirect();
    // Straight-alpha "over" on ARGB8888, as SDL's blend mode does it.
    const unsigned cr = c.r, cg = c.g, cb = c.b, ca = c.a;
    for (int py = y0; py < y1; ++py) {
        const std::uint8_t* coverage = glyph.coverage + (py - y) * glyph.stride + (x0 - x);
        Uint32* out = Row(_direct, py);
        for (int px = x0; px < x1; ++px, ++coverage) {
            const unsigned a = (*coverage * ca + 127) / 255;
            if (a == 0) continue;
            const Uint32 d = out[px];
            const unsigned inv = 255 - a;
            const unsigned r = (cr * a + ((d >> 16) & 0xff) * inv + 127) / 255;
            const unsigned g = (cg * a + ((d >> 8) & 0xff) * inv + 127) / 255;
            const unsigned b = (cb * a + (d & 0xff) * inv + 127) / 255;
            const unsigned da = a + ((d >> 24) * inv + 127) / 255;
            out[px] = (da << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

void SceneRenderer::RenderSubtree(const GameObject& root) {
    BeginOutput();
    Clip clip;
    Rect world;
    if (RectMask2D::ClipOf(root, world)) clip = ClipTo(Clip{}, world);
    DrawNode(root, clip);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

SceneRenderer::Clip SceneRenderer::ClipTo(const Clip& outer, const Rect& world) const {
    // Whole pixels, so that a mask edge is the same edge for every child.
    Clip c;
    c.on = true;
    c.x0 = std::round(world.x);
    c.x1 = std::round(world.x + world.width);
    c.y0 = std::round(_outputHeight - (world.y + world.height));
    c.y1 = std::round(_outputHeight - world.y);
    if (outer.on) {
        c.x0 = std::max(c.x0, outer.x0);
        c.y0 = std::max(c.y0, outer.y0);
        c.x1 = std::min(c.x1, outer.x1);
        c.y1 = std::min(c.y1, outer.y1);
    }
    c.x1 = std::max(c.x1, c.x0);
    c.y1 = std::max(c.y1, c.y0);
    return c;
}

void SceneRenderer::ApplyClip(const Clip& clip) {
    _current = clip;
    const bool same =
        _clipSet == clip.on && (!clip.on || (clip.x0 == _sdlClip.x0 && clip.y0 == _sdlClip.y0 &&
                                             clip.x1 == _sdlClip.x1 && clip.y1 == _sdlClip.y1));
    if (same) return;
    if (clip.on) {
        const SDL_Rect r{static_cast<int>(clip.x0), static_cast<int>(clip.y0),
                         static_cast<int>(clip.x1 - clip.x0), static_cast<int>(clip.y1 - clip.y0)};
        SDL_RenderSetClipRect(_renderer, &r);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    _clipSet = clip.on;
    _sdlClip = clip;
}

bool SceneRenderer::Outside(float x0, float y0, float x1, float y1) const {
    float cx0 = 0, cy0 = 0, cx1 = _outputWidth, cy1 = _outputHeight;
    if (_current.on) {
        cx0 = _current.x0;
        cy0 = _current.y0;
        cx1 = _current.x1;
        cy1 = _current.y1;
    }
    return x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1 || cx1 <= cx0 || cy1 <= cy0;
}

void SceneRenderer::DrawNode(const GameObject& object, const Clip& clip) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    ApplyClip(clip);
    const RectMask2D* mask = nullptr;
    for (const auto& component : object.Components()) {
        const Component* c = component.get();
        if (!c->IsAlive()) continue;
        if (auto* m = dynamic_cast<const RectMask2D*>(c)) {
            if (m->Enabled() && !mask) mask = m;
            continue;
        }
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c)) {
            DrawImage(*image);
        } else if (auto* text = dynamic_cast<const Text*>(c)) {
            DrawText(*text);
        } else if (auto* line = dynamic_cast<const UILineRenderer*>(c)) {
            DrawLine(*line);
        } else if (auto* particles = dynamic_cast<const ParticleSystem*>(c)) {
            DrawParticles(*particles);
        }
    }
    const Clip inner = mask ? ClipTo(clip, mask->ClipRect()) : clip;
    // A masked subtree wholly outside the clip draws nothing: skip it whole
    // (a long chat's bubbles off screen).
    if (mask && (inner.x1 <= inner.x0 || inner.y1 <= inner.y0)) {
        ++_stats.culled;
        return;
    }
    for (const auto& child : object.Children()) DrawNode(*child, inner);
}

void SceneRenderer::DrawImage(const Image& image) {
    const Color color = image.EffectiveColor();
    if (color.a <= 0) return;
    const Sprite* sprite = image.GetSprite();
    const Picture* picture = sprite ? &_sprites->Get(*sprite) : nullptr;  // learns the size first
    const Placement place = PlacementOf(image.GetTransform(), _outputHeight);
    const std::vector<ImageQuad> quads = image.Quads();
    if (!picture) {
        const SDL_Color c = ToSdl(color);
        const bool direct = _direct && c.a == 255;
        if (!direct) {
            SDL_SetRenderDrawBlendMode(_renderer,
                                       c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        }
        for (const ImageQuad& q : quads) {
            const SDL_FRect dst = OutputRect(place, q.rect);
            if (Outside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) {
                ++_stats.culled;
                continue;
            }
            if (direct) {
                DirectFill(dst, c);
            } else {
                // Edges rounded as the direct fill rounds them.
                const int x0 = static_cast<int>(std::lround(dst.x)),
                          y0 = static_cast<int>(std::lround(dst.y));
                const SDL_Rect whole{x0, y0, static_cast<int>(std::lround(dst.x + dst.w)) - x0,
                                     static_cast<int>(std::lround(dst.y + dst.h)) - y0};
                if (whole.w > 0 && whole.h > 0) SDL_RenderFillRect(_renderer, &whole);
                SdlDrew();
            }
            ++_stats.images;
        }
        return;
    }
    const bool sliced = quads.size() > 1;
    for (const ImageQuad& q : quads) {
        const SDL_FRect dst = OutputRect(place, q.rect);
        if (dst.w <= 0 || dst.h <= 0) continue;
        if (Outside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) {
            ++_stats.culled;
            continue;
        }
        // Sliced borders keep their pixels; a simple picture uses the
        // smallest copy that still covers it. An image drawn smaller than its
        // full scale comes from the scale made for that size, if it has one.
        const float perPixel =
            sliced ? std::abs(place.scale.x) / std::max(image.PixelsPerUnitMultiplier(), 1e-6f)
                   : dst.w / std::max(q.uv.width * static_cast<float>(picture->Width()), 1e-6f);
        const int scale = AssetStore::ImageScaleFor(perPixel);
        const Picture::Scaled* scaled =
            scale < AssetStore::kImageScales && picture->scaled[static_cast<std::size_t>(scale - 1)].texture
                ? &picture->scaled[static_cast<std::size_t>(scale - 1)]
                : nullptr;
        const int level = sliced || scaled ? 0
                                           : picture->LevelFor(dst.w / std::max(q.uv.width, 1e-6f),
                                                               dst.h / std::max(q.uv.height, 1e-6f));
        SDL_Texture* texture = scaled ? scaled->texture : picture->levels[level];
        const float w = static_cast<float>(scaled ? scaled->width : picture->widths[level]);
        const float h = static_cast<float>(scaled ? scaled->height : picture->heights[level]);
        const SDL_Rect src{static_cast<int>(std::lround(q.uv.x * w)),
                           static_cast<int>(std::lround((1 - q.uv.y - q.uv.height) * h)),
                           std::max(1, static_cast<int>(std::lround(q.uv.width * w))),
                           std::max(1, static_cast<int>(std::lround(q.uv.height * h)))};
        SetTextureColor(texture, color);
        // Snap edges, not origins and sizes, so neighbouring slices share
        // their edge pixel and leave no seam.
        const int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
        const SDL_Rect snapped{x0, y0, static_cast<int>(std::lround(dst.x + dst.w)) - x0,
                               static_cast<int>(std::lround(dst.y + dst.h)) - y0};
        if (snapped.w <= 0 || snapped.h <= 0) continue;
        SDL_RenderCopy(_renderer, texture, &src, &snapped);
        SdlDrew();
        ++_stats.images;
    }
}

void SceneRenderer::DrawText(const Text& text) {
    const std::vector<TextGlyph>& glyphs = text.Glyphs();
    if (glyphs.empty()) return;
    const Color modulation = Modulation(text);
    if (modulation.a <= 0) return;
    const Placement place = PlacementOf(text.GetTransform(), _outputHeight);
    const float fontSize = text.FontSize();
    const float outputSize = fontSize * std::abs(place.scale.y);
    if (outputSize < 0.5f) return;
    const std::u16string& visible = text.VisibleText();

    for (const TextGlyph& g : glyphs) {
        const Color color = g.color * modulation;
        if (color.a <= 0) continue;
        auto* ttf = dynamic_cast<const TtfFont*>(g.font);
        if (g.source == GlyphSource::Fallback && (!ttf || ttf->IsBitmap())) {
            // Emoji: the whole sequence as one colour picture, on the emoji
            // face's own ascent and descent.
            const FontMetrics m = g.font ? g.font->Metrics(fontSize) : FontMetrics{};
            const Vec2 a = place.ToOutput({g.bottomLeft.x, g.baseline - m.descent});
            const Vec2 b = place.ToOutput({g.topRight.x, g.baseline + m.ascent});
            const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                std::abs(b.y - a.y)};
            if (Outside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) {
                ++_stats.culled;
                continue;
            }
            _buffers->utf8 = Utf16ToUtf8(std::u16string_view(visible).substr(
                static_cast<std::size_t>(g.firstUnit),
                static_cast<std::size_t>(std::max(g.unitCount, 1))));
            const Picture& picture = _sprites->Emoji(_buffers->utf8);
            const int level = picture.LevelFor(dst.w, dst.h);
            SDL_Texture* texture = picture.levels[level];
            if (!texture) continue;
            SetTextureColor(texture, Color(1, 1, 1, color.a));
            SDL_RenderCopyF(_renderer, texture, nullptr, &dst);
            SdlDrew();
            ++_stats.glyphs;
            continue;
        }
        // Text glyph. A font that is not ours (a test font) draws with our face.
        TtfFont* face = ttf && !ttf->IsBitmap() ? const_cast<TtfFont*>(ttf)
                        : _fonts.IsLoaded()     ? _fonts.Face(g.style)
                                                : nullptr;
        if (!face) continue;
        const int rasterSize = face->RasterSizeFor(outputSize);
        const AtlasGlyph& atlasGlyph = _atlas->Get(*face, rasterSize, g.codePoint);
        if (!atlasGlyph.texture) continue;
        const float k = outputSize / static_cast<float>(rasterSize);
        const Vec2 pen = place.ToOutput({g.bottomLeft.x, g.baseline});
        const SDL_FRect dst{pen.x + static_cast<float>(atlasGlyph.left) * k,
                            pen.y - static_cast<float>(atlasGlyph.top) * k,
                            static_cast<float>(atlasGlyph.width) * k,
                            static_cast<float>(atlasGlyph.height) * k};
        if (Outside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) {
            ++_stats.culled;
            continue;
        }
        const SDL_Rect src{atlasGlyph.x, atlasGlyph.y, atlasGlyph.width, atlasGlyph.height};
        if (k == 1.0f) {
            // Whole pixels keep small text sharp.
            const SDL_Rect whole{static_cast<int>(std::lround(dst.x)),
                                 static_cast<int>(std::lround(dst.y)), atlasGlyph.width,
                                 atlasGlyph.height};
            if (_direct && atlasGlyph.coverage) {
                DirectGlyph(whole.x, whole.y, atlasGlyph, ToSdl(color));
            } else {
                SetTextureColor(atlasGlyph.texture, color);
                SDL_RenderCopy(_renderer, atlasGlyph.texture, &src, &whole);
                SdlDrew();
            }
        } else {
            SetTextureColor(atlasGlyph.texture, color);
            SDL_RenderCopyF(_renderer, atlasGlyph.texture, &src, &dst);
            SdlDrew();
        }
        ++_stats.glyphs;
    }
}

void SceneRenderer::DrawLine(const UILineRenderer& line) {
    const Color color = line.EffectiveColor();
    if (color.a <= 0) return;
    const std::vector<Vec2> strip = line.Strip();
    if (strip.size() < 4) return;
    const Placement place = PlacementOf(line.GetTransform(), _outputHeight);
    const SDL_Color c = ToSdl(color);
    auto& v = _buffers->vertices;
    auto& idx = _buffers->indices;
    v.clear();
    idx.clear();
    for (const Vec2& p : strip) {
        const Vec2 o = place.ToOutput(p);
        v.push_back(SDL_Vertex{SDL_FPoint{o.x, o.y}, c, SDL_FPoint{0, 0}});
    }
    for (int i = 0; i + 3 < static_cast<int>(v.size()); i += 2) {
        idx.insert(idx.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
    }
    SDL_RenderGeometry(_renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
    SdlDrew();
    ++_stats.lines;
}

void SceneRenderer::DrawParticles(const ParticleSystem& system) {
    const std::vector<Particle>& particles = system.Particles();
    if (particles.empty()) return;
    const Sprite* sprite = system.ParticleSprite();
    const Picture* picture = sprite ? &_sprites->Get(*sprite) : nullptr;
    SDL_Texture* texture = nullptr;
    if (picture && !picture->placeholder) {
        // One copy for the whole system: the one that fits its largest particle.
        float largest = 0;
        for (const Particle& p : particles) largest = std::max(largest, p.size);
        texture = picture->levels[picture->LevelFor(largest, largest)];
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    auto& v = _buffers->vertices;
    auto& idx = _buffers->indices;
    v.clear();
    idx.clear();
    const float aspect = system.Aspect();
    // Particles live in world space, so only the flip applies.
    for (const Particle& p : particles) {
        const Color color = system.DrawColor(p);
        if (color.a <= 0 || p.size <= 0) continue;
        // The size is the longer side.
        const float halfW = (aspect >= 1 ? p.size : p.size * aspect) / 2;
        const float halfH = (aspect >= 1 ? p.size / aspect : p.size) / 2;
        const float radius = std::max(halfW, halfH) * 1.4143f;
        const float cx = p.position.x, cy = _outputHeight - p.position.y;
        if (Outside(cx - radius, cy - radius, cx + radius, cy + radius)) {
            ++_stats.culled;
            continue;
        }
        const float radians = system.DrawRotation(p) * 3.14159265f / 180.0f;
        const float c = std::cos(radians), sn = std::sin(radians);
        const SDL_Color col = ToSdl(color);
        const int base = static_cast<int>(v.size());
        // Corners in world orientation (y up), then flipped into the output.
        const float corners[4][2] = {{-halfW, halfH}, {halfW, halfH}, {halfW, -halfH}, {-halfW, -halfH}};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            const float x = corners[k][0] * c - corners[k][1] * sn;
            const float y = corners[k][0] * sn + corners[k][1] * c;
            v.push_back(SDL_Vertex{SDL_FPoint{cx + x, cy - y}, col, SDL_FPoint{uvs[k][0], uvs[k][1]}});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++_stats.particles;
    }
    if (!idx.empty()) {
        SDL_RenderGeometry(_renderer, texture, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        SdlDrew();
    }
}

}  // namespace Engine
