#include "engine/backend/sdl/SceneRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/StretchCache.h"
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
      _stretches(std::make_unique<StretchCache>()),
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
    _groups.clear();
    _groupStarts.clear();
    for (const auto& root : scene.Roots()) DrawNode(*root, Clip{}, {0, 0}, {1, 1});
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_direct) BeforeDirect();  // everything is in the surface when this returns
    _stretches->EndFrame();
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
    const Uint32 solid = 0xff000000u | (cr << 16) | (cg << 8) | cb;  // what full cover gives
    for (int py = y0; py < y1; ++py) {
        const std::uint8_t* coverage = glyph.coverage + (py - y) * glyph.stride + (x0 - x);
        Uint32* out = Row(_direct, py);
        for (int px = x0; px < x1; ++px, ++coverage) {
            const unsigned a = (*coverage * ca + 127) / 255;
            if (a == 0) continue;
            if (a == 255) {
                out[px] = solid;
                continue;
            }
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
    // The groups above the subtree fade it too.
    std::vector<const GameObject*> above;
    for (const GameObject* o = root.Parent(); o; o = o->Parent()) above.push_back(o);
    for (auto it = above.rbegin(); it != above.rend(); ++it) PushGroups(**it);
    const Transform* parent = root.GetTransform().Parent();
    const Vec3 origin = parent ? parent->TransformPoint(Vec3(0, 0, 0)) : Vec3(0, 0, 0);
    const Vec3 scale = parent ? parent->LossyScale() : Vec3(1, 1, 1);
    DrawNode(root, clip, {origin.x, origin.y}, {scale.x, scale.y});
    _groups.clear();
    _groupStarts.clear();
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

void SceneRenderer::PushGroups(const GameObject& object) {
    bool first = true;
    for (const auto& component : object.Components()) {
        const Component* c = component.get();
        if (c->GetDrawKind() != DrawKind::Group || !c->IsAlive()) continue;
        const auto* group = static_cast<const CanvasGroup*>(c);
        if (!group->Enabled()) continue;
        if (first) _groupStarts.push_back(_groups.size());
        first = false;
        _groups.push_back(group);
    }
}

float SceneRenderer::GroupAlpha() const {
    // From the node up, each node's groups in their order, stopping after
    // one that ignores its parents: the order CanvasGroup::AlphaOf uses.
    float alpha = 1;
    std::size_t end = _groups.size();
    for (std::size_t s = _groupStarts.size(); s-- > 0;) {
        for (std::size_t i = _groupStarts[s]; i < end; ++i) {
            alpha *= _groups[i]->Alpha();
            if (_groups[i]->IgnoreParentGroups()) return alpha;
        }
        end = _groupStarts[s];
    }
    return alpha;
}

namespace {
// The box of a rect placed at offset with scale (either may flip it).
Rect Placed(const Rect& r, Vec2 offset, Vec2 scale) {
    const float x0 = offset.x + r.x * scale.x, x1 = offset.x + (r.x + r.width) * scale.x;
    const float y0 = offset.y + r.y * scale.y, y1 = offset.y + (r.y + r.height) * scale.y;
    return Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}
Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width),
                y1 = std::max(a.y + a.height, b.y + b.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

bool SceneRenderer::Cover(const GameObject& object, bool& empty, Rect& bounds) {
    GameObject::CoverCache& cache = object.Cover();
    const std::uint64_t extra = Text::DefaultFontsGeneration();
    if (cache.stamp != object.SubtreeStamp() || cache.extra != extra) {
        cache.stamp = object.SubtreeStamp();
        cache.extra = extra;
        cache.bounded = true;
        cache.empty = true;
        auto add = [&](const Rect& r) {
            cache.bounds = cache.empty ? r : Union(cache.bounds, r);
            cache.empty = false;
        };
        // Disabled images count too (it costs nothing); a label is laid out
        // only when it would be drawn. Enabling either marks the node anyway.
        for (const auto& component : object.Components()) {
            const Component* c = component.get();
            switch (c->GetDrawKind()) {
                case DrawKind::Image:
                    // Every quad lies inside the rect.
                    if (const RectTransform* rt = object.GetRectTransform()) add(rt->GetRect());
                    break;
                case DrawKind::Text: {
                    const auto* text = static_cast<const Text*>(c);
                    if (!text->IsActiveAndEnabled() || text->Glyphs().empty()) break;
                    // As DrawText culls: drawn pixels stay within two font sizes.
                    const Rect g = text->GlyphBounds();
                    const float m = 2 * text->FontSize();
                    add(Rect(g.x - m, g.y - m, g.width + 2 * m, g.height + 2 * m));
                    break;
                }
                case DrawKind::Line:
                case DrawKind::Particles:
                    cache.bounded = false;
                    break;
                default:
                    break;
            }
        }
        for (const auto& child : object.Children()) {
            if (!cache.bounded) break;
            if (!child->ActiveInHierarchy() || child->IsDestroyed()) continue;
            bool childEmpty = true;
            Rect childBounds;
            if (!Cover(*child, childEmpty, childBounds)) {
                cache.bounded = false;
                break;
            }
            if (childEmpty) continue;
            const Transform& t = child->GetTransform();
            const Vec3 p = t.LocalPosition(), s = t.LocalScale();
            add(Placed(childBounds, {p.x, p.y}, {s.x, s.y}));
        }
    }
    empty = cache.empty;
    bounds = cache.bounds;
    return cache.bounded;
}

void SceneRenderer::DrawNode(const GameObject& object, const Clip& clip, Vec2 parentOrigin,
                             Vec2 parentScale) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    const Transform& transform = object.GetTransform();
    const Vec3 local = transform.LocalPosition(), localScale = transform.LocalScale();
    const Vec2 origin{parentOrigin.x + local.x * parentScale.x,
                      parentOrigin.y + local.y * parentScale.y};
    const Vec2 scale{parentScale.x * localScale.x, parentScale.y * localScale.y};
    {
        // A subtree that lies wholly outside the clip is skipped whole; the
        // margin covers the rounding of the carried placement.
        bool empty = true;
        Rect bounds;
        if (Cover(object, empty, bounds)) {
            if (empty) return;
            const Rect world = Placed(bounds, origin, scale);
            float cx0 = 0, cy0 = 0, cx1 = _outputWidth, cy1 = _outputHeight;
            if (clip.on) {
                cx0 = clip.x0;
                cy0 = clip.y0;
                cx1 = clip.x1;
                cy1 = clip.y1;
            }
            const float x0 = world.x, x1 = world.x + world.width;
            const float y0 = _outputHeight - (world.y + world.height), y1 = _outputHeight - world.y;
            constexpr float kMargin = 2;
            if (x1 + kMargin <= cx0 || x0 - kMargin >= cx1 || y1 + kMargin <= cy0 ||
                y0 - kMargin >= cy1 || cx1 <= cx0 || cy1 <= cy0) {
                ++_stats.culled;
                return;
            }
        }
    }
    ApplyClip(clip);
    const std::size_t groupCount = _groups.size(), startCount = _groupStarts.size();
    PushGroups(object);
    const RectMask2D* mask = nullptr;
    float alpha = -1;  // worked out for the first graphic that needs it
    for (const auto& component : object.Components()) {
        const Component* c = component.get();
        const DrawKind kind = c->GetDrawKind();
        if (kind == DrawKind::None || kind == DrawKind::Group || !c->IsAlive()) continue;
        if (kind == DrawKind::Mask) {
            if (c->Enabled() && !mask) mask = static_cast<const RectMask2D*>(c);
            continue;
        }
        if (!c->IsActiveAndEnabled()) continue;
        switch (kind) {
            case DrawKind::Image:
                if (alpha < 0) alpha = GroupAlpha();
                DrawImage(*static_cast<const Image*>(c), alpha);
                break;
            case DrawKind::Text:
                if (alpha < 0) alpha = GroupAlpha();
                DrawText(*static_cast<const Text*>(c), alpha);
                break;
            case DrawKind::Line:
                DrawLine(*static_cast<const UILineRenderer*>(c));
                break;
            case DrawKind::Particles:
                DrawParticles(*static_cast<const ParticleSystem*>(c));
                break;
            default:
                break;
        }
    }
    const Clip inner = mask ? ClipTo(clip, mask->ClipRect()) : clip;
    // A masked subtree wholly outside the clip draws nothing: skip it whole
    // (a long chat's bubbles off screen).
    if (mask && (inner.x1 <= inner.x0 || inner.y1 <= inner.y0)) {
        ++_stats.culled;
    } else {
        for (const auto& child : object.Children()) DrawNode(*child, inner, origin, scale);
    }
    _groups.resize(groupCount);
    _groupStarts.resize(startCount);
}

std::size_t SceneRenderer::RegionHash::operator()(const RegionKey& k) const {
    std::size_t h = std::hash<const void*>()(k.surface);
    for (int v : {k.x, k.y, k.w, k.h}) h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

bool SceneRenderer::UniformColor(SDL_Surface* source, int x, int y, int w, int h,
                                 std::uint32_t& argb) {
    if (_regionsGeneration != _sprites->Generation()) {
        _regions.clear();
        _regionsGeneration = _sprites->Generation();
    }
    const RegionKey key{source, x, y, w, h};
    auto it = _regions.find(key);
    if (it == _regions.end()) {
        Region region{false, 0};
        if (x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= source->w && y + h <= source->h) {
            region.uniform = true;
            region.argb = Row(source, y)[x];
            for (int py = y; py < y + h && region.uniform; ++py) {
                const Uint32* row = Row(source, py);
                for (int px = x; px < x + w; ++px) {
                    if (row[px] != region.argb) {
                        region.uniform = false;
                        break;
                    }
                }
            }
        }
        it = _regions.emplace(key, region).first;
    }
    argb = it->second.argb;
    return it->second.uniform;
}

namespace {
// Modulation and straight-alpha "over" on ARGB8888, as SDL's blend mode
// does it, for one pixel already modulated.
inline Uint32 Over(Uint32 d, unsigned r, unsigned g, unsigned b, unsigned a) {
    const unsigned inv = 255 - a;
    const unsigned outR = (r * a + ((d >> 16) & 0xff) * inv + 127) / 255;
    const unsigned outG = (g * a + ((d >> 8) & 0xff) * inv + 127) / 255;
    const unsigned outB = (b * a + (d & 0xff) * inv + 127) / 255;
    const unsigned outA = a + ((d >> 24) * inv + 127) / 255;
    return (outA << 24) | (outR << 16) | (outG << 8) | outB;
}
inline unsigned Modulate(unsigned v, unsigned m) {
    return (v * m + 127) / 255;
}
}  // namespace

void SceneRenderer::DirectBlend(int x0, int y0, int x1, int y1, std::uint32_t argb) {
    if (!ClipSpan(x0, y0, x1, y1, _current.on, _current.x0, _current.y0, _current.x1, _current.y1,
                  _direct->w, _direct->h))
        return;
    const unsigned a = argb >> 24;
    if (a == 0) return;
    BeforeDirect();
    if (a == 255) {
        for (int y = y0; y < y1; ++y) std::fill(Row(_direct, y) + x0, Row(_direct, y) + x1, argb);
        return;
    }
    const unsigned r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    for (int y = y0; y < y1; ++y) {
        Uint32* out = Row(_direct, y);
        for (int x = x0; x < x1; ++x) out[x] = Over(out[x], r, g, b, a);
    }
}

void SceneRenderer::DirectCopy(SDL_Surface* source, int sx, int sy, int x0, int y0, int w, int h,
                               const SDL_Color& m) {
    int cx0 = x0, cy0 = y0, cx1 = x0 + w, cy1 = y0 + h;
    if (!ClipSpan(cx0, cy0, cx1, cy1, _current.on, _current.x0, _current.y0, _current.x1,
                  _current.y1, _direct->w, _direct->h))
        return;
    BeforeDirect();
    for (int y = cy0; y < cy1; ++y) {
        const Uint32* in = Row(source, sy + (y - y0)) + sx + (cx0 - x0);
        Uint32* out = Row(_direct, y);
        for (int x = cx0; x < cx1; ++x, ++in) {
            const Uint32 p = *in;
            const unsigned a = Modulate(p >> 24, m.a);
            if (a == 0) continue;
            const unsigned r = Modulate((p >> 16) & 0xff, m.r), g = Modulate((p >> 8) & 0xff, m.g),
                           b = Modulate(p & 0xff, m.b);
            out[x] = a == 255 ? (0xff000000u | (r << 16) | (g << 8) | b) : Over(out[x], r, g, b, a);
        }
    }
}

bool SceneRenderer::DrawSlicedDirect(const Picture& picture, const std::vector<ImageQuad>& quads,
                                     const Image& image, Color color) {
    if (!_direct || picture.placeholder) return false;
    const Placement place = PlacementOf(image.GetTransform(), _outputHeight);
    // The scale of the image made for this size, as the SDL path picks it.
    const float perPixel =
        std::abs(place.scale.x) / std::max(image.PixelsPerUnitMultiplier(), 1e-6f);
    const int scale = AssetStore::ImageScaleFor(perPixel);
    const Picture::Scaled* scaled =
        scale < AssetStore::kImageScales &&
                picture.scaled[static_cast<std::size_t>(scale - 1)].texture
            ? &picture.scaled[static_cast<std::size_t>(scale - 1)]
            : nullptr;
    SDL_Surface* pixels = scaled ? scaled->pixels : picture.pixels;
    SDL_Texture* texture = scaled ? scaled->texture : picture.levels[0];
    if (!pixels) return false;
    const SDL_Color m = ToSdl(color);  // tint and alpha, once for the image
    const float w = static_cast<float>(pixels->w), h = static_cast<float>(pixels->h);
    for (const ImageQuad& q : quads) {
        const SDL_FRect dst = OutputRect(place, q.rect);
        if (dst.w <= 0 || dst.h <= 0) continue;
        if (Outside(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) {
            ++_stats.culled;
            continue;
        }
        const SDL_Rect src{static_cast<int>(std::lround(q.uv.x * w)),
                           static_cast<int>(std::lround((1 - q.uv.y - q.uv.height) * h)),
                           std::max(1, static_cast<int>(std::lround(q.uv.width * w))),
                           std::max(1, static_cast<int>(std::lround(q.uv.height * h)))};
        // Edges snapped as the SDL path snaps them.
        const int x0 = static_cast<int>(std::lround(dst.x)),
                  y0 = static_cast<int>(std::lround(dst.y));
        const int x1 = static_cast<int>(std::lround(dst.x + dst.w)),
                  y1 = static_cast<int>(std::lround(dst.y + dst.h));
        if (x1 <= x0 || y1 <= y0) continue;
        std::uint32_t argb = 0;
        if (x1 - x0 == src.w && y1 - y0 == src.h && src.x + src.w <= pixels->w &&
            src.y + src.h <= pixels->h) {
            DirectCopy(pixels, src.x, src.y, x0, y0, src.w, src.h, m);  // a corner, 1:1
        } else if (UniformColor(pixels, src.x, src.y, src.w, src.h, argb)) {
            // A flat edge or middle: stretching it is a fill.
            const unsigned a = Modulate(argb >> 24, m.a);
            const unsigned r = Modulate((argb >> 16) & 0xff, m.r),
                           g = Modulate((argb >> 8) & 0xff, m.g), b = Modulate(argb & 0xff, m.b);
            DirectBlend(x0, y0, x1, y1, (a << 24) | (r << 16) | (g << 8) | b);
        } else {
            SetTextureColor(texture, color);
            const SDL_Rect snapped{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopy(_renderer, texture, &src, &snapped);
            SdlDrew();
        }
        ++_stats.images;
    }
    return true;
}

bool SceneRenderer::DrawStretchedDirect(SDL_Texture* texture, SDL_Surface* source,
                                        const SDL_Rect& src, const SDL_Rect& dst, Color color) {
    // Untinted, scaled and wholly inside the clip: SDL clips a stretch by
    // moving its source rect, which may sample other pixels than the whole.
    if (!_direct || !source || (src.w == dst.w && src.h == dst.h)) return false;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode != SDL_ScaleModeLinear) return false;
    const SDL_Color c = ToSdl(color);
    if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return false;
    int x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    if (!ClipSpan(x0, y0, x1, y1, _current.on, _current.x0, _current.y0, _current.x1, _current.y1,
                  _direct->w, _direct->h) ||
        x0 != dst.x || y0 != dst.y || x1 != dst.x + dst.w || y1 != dst.y + dst.h)
        return false;
    const SDL_Surface* stretched =
        _stretches->Get(source, src, dst.w, dst.h, _sprites->Generation());
    if (!stretched) return false;
    BeforeDirect();
    // Opaque and untinted: the rows are the output.
    const std::size_t bytes = static_cast<std::size_t>(dst.w) * 4;
    for (int y = 0; y < dst.h; ++y)
        std::memcpy(Row(_direct, dst.y + y) + dst.x,
                    static_cast<const Uint8*>(stretched->pixels) + y * stretched->pitch, bytes);
    return true;
}

void SceneRenderer::DrawImage(const Image& image, float groupAlpha) {
    // As Graphic::EffectiveColor, with the group alpha found on the way down.
    Color color = image.GetColor() * image.Tint();
    color.a *= groupAlpha;
    if (color.a <= 0) return;
    // Every quad lies inside the node's rect: cull by it first.
    const Placement place = PlacementOf(image.GetTransform(), _outputHeight);
    if (const RectTransform* rt = image.GetRectTransform()) {
        const SDL_FRect whole = OutputRect(place, rt->GetRect());
        if (Outside(whole.x - 1, whole.y - 1, whole.x + whole.w + 1, whole.y + whole.h + 1)) {
            ++_stats.culled;
            return;
        }
    }
    const Sprite* sprite = image.GetSprite();
    const Picture* picture = sprite ? &_sprites->Get(*sprite) : nullptr;  // learns the size first
    const std::vector<ImageQuad> quads = image.Quads();
    if (picture && quads.size() > 1 && DrawSlicedDirect(*picture, quads, image, color)) return;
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
            scale < AssetStore::kImageScales &&
                    picture->scaled[static_cast<std::size_t>(scale - 1)].texture
                ? &picture->scaled[static_cast<std::size_t>(scale - 1)]
                : nullptr;
        const int level = sliced || scaled
                              ? 0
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
            ++_stats.images;
            ++_stats.stretched;
            continue;
        }
        SDL_RenderCopy(_renderer, texture, &src, &snapped);
        SdlDrew();
        ++_stats.images;
    }
}

namespace {
// A raster this close to the size shown is drawn as it is: a pixel size is
// whole, the size shown seldom is (at most half a pixel off).
constexpr float kWholePixelSlack = 0.1f;
}  // namespace

void SceneRenderer::DrawText(const Text& text, float groupAlpha) {
    const std::vector<TextGlyph>& glyphs = text.Glyphs();
    if (glyphs.empty()) return;
    // Tint and group alpha, without the graphic's own colour.
    Color modulation = text.Tint();
    modulation.a *= groupAlpha;
    if (modulation.a <= 0) return;
    const Placement place = PlacementOf(text.GetTransform(), _outputHeight);
    const float fontSize = text.FontSize();
    const float outputSize = fontSize * std::abs(place.scale.y);
    if (outputSize < 0.5f) return;
    {
        // The whole label first: drawn pixels stay well within a font size
        // of the glyph boxes (bitmap overhang, an emoji's own ascent).
        Rect bounds = text.GlyphBounds();
        bounds = Rect(bounds.x - 2 * fontSize, bounds.y - 2 * fontSize, bounds.width + 4 * fontSize,
                      bounds.height + 4 * fontSize);
        const SDL_FRect whole = OutputRect(place, bounds);
        if (Outside(whole.x, whole.y, whole.x + whole.w, whole.y + whole.h)) {
            _stats.culled += static_cast<int>(glyphs.size());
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
        // Text glyph.
        if (!face) continue;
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
        // Rastered at the size shown (to the nearest pixel size): drawn as
        // rastered, never resampled, from a pen snapped to whole pixels, so
        // the glyphs stay sharp and every gap comes out the same.
        if (std::abs(k - 1.0f) < kWholePixelSlack) {
            const SDL_Rect whole{static_cast<int>(std::lround(pen.x)) + atlasGlyph.left,
                                 static_cast<int>(std::lround(pen.y)) - atlasGlyph.top,
                                 atlasGlyph.width, atlasGlyph.height};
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
        const float corners[4][2] = {
            {-halfW, halfH}, {halfW, halfH}, {halfW, -halfH}, {-halfW, -halfH}};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            const float x = corners[k][0] * c - corners[k][1] * sn;
            const float y = corners[k][0] * sn + corners[k][1] * c;
            v.push_back(
                SDL_Vertex{SDL_FPoint{cx + x, cy - y}, col, SDL_FPoint{uvs[k][0], uvs[k][1]}});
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
