/*
 * Walks a scene depth first and turns each live component into a call on the image, text or
 * geometry drawer. Render and RenderSubtree both start with BeginOutput, which resets the shared
 * pass, and then enter DrawNode, which culls by the box from Cover, sets the clip, draws the
 * node's own graphics and recurses into its children. The clip travels down as an argument, while
 * the group stacks are members that each DrawNode call must leave as it found them. ApplyClip
 * keeps the pass and SDL on the same clip.
 */
#include "engine/backend/sdl/SceneRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/DrawMath.h"
#include "engine/backend/sdl/GeometryDrawer.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/ImageDrawer.h"
#include "engine/backend/sdl/SoftwareBlitter.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/TextDrawer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"

namespace Engine {

// The drawers are built from _pass, *_sprites, *_atlas and *_blitter, so those members must stay
// declared before them in the header: members are initialised in declaration order, whatever the
// order of this list.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts, AssetStore& assets)
    : _renderer(renderer),
      _atlas(std::make_unique<GlyphAtlas>(renderer)),
      _sprites(std::make_unique<SpriteTextures>(renderer, fonts, assets)),
      _blitter(std::make_unique<SoftwareBlitter>(renderer, *_sprites, _pass.clip)),
      _images(std::make_unique<ImageDrawer>(_pass, *_blitter, *_sprites)),
      _texts(std::make_unique<TextDrawer>(_pass, *_blitter, fonts, *_atlas, *_sprites)),
      _geometry(std::make_unique<GeometryDrawer>(_pass, *_blitter, *_sprites)) {
    _pass.renderer = renderer;
}

// Defaulted here because the header only forward-declares the drawers, and unique_ptr needs their
// complete types to delete them.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::SetDirectTarget(SDL_Surface* surface) {
    _blitter->SetSurface(surface);
}

void SceneRenderer::BeginOutput() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _pass.width = static_cast<float>(w);
    _pass.height = static_cast<float>(h);
    _pass.stats = {};
    // The remembered clip and SDL's real one are reset together; if they differed, ApplyClip could
    // skip a call that is needed.
    _clipSet = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    _sdlClip = {};
}

void SceneRenderer::Render(const Scene& scene) {
    BeginOutput();
    const SDL_Color c = Draw::ToSdl(_clearColor);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
    _blitter->SdlDrew();
    _groups.clear();
    _groupStarts.clear();
    for (const auto& root : scene.Roots()) DrawNode(*root, Clip{}, {0, 0}, {1, 1});
    // This bypasses ApplyClip and leaves _clipSet and _sdlClip stale, which is harmless because
    // the next frame or subtree goes through BeginOutput first.
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_blitter->Surface())
        _blitter->BeforeDirect();  // everything is in the surface when this returns
    _images->EndFrame();
}

void SceneRenderer::RenderSubtree(const GameObject& root) {
    BeginOutput();
    Clip clip;
    Rect world;
    if (RectMask2D::ClipOf(root, world)) clip = ClipTo(Clip{}, world);
    // The groups above the subtree fade it too.
    std::vector<const GameObject*> above;
    // Starts at the parent, since DrawNode pushes the root's own groups. The list is gathered
    // upwards and pushed in reverse, so the stack runs from the outermost ancestor down, as
    // GroupAlpha expects.
    for (const GameObject* o = root.Parent(); o; o = o->Parent()) above.push_back(o);
    for (auto it = above.rbegin(); it != above.rend(); ++it) PushGroups(**it);
    const Transform* parent = root.GetTransform().Parent();
    // The walk normally carries placement down from the scene roots; starting midway, it takes the
    // parent's world placement instead, or the identity for a root.
    const Vec3 origin = parent ? parent->TransformPoint(Vec3(0, 0, 0)) : Vec3(0, 0, 0);
    const Vec3 scale = parent ? parent->LossyScale() : Vec3(1, 1, 1);
    DrawNode(root, clip, {origin.x, origin.y}, {scale.x, scale.y});
    _groups.clear();
    _groupStarts.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

// Turns a y-up world rect into a y-down clip and intersects it with the outer one. With an output
// 1080 high, a rect at y 100 and 200 high gives y0 = 780 and y1 = 980.
Clip SceneRenderer::ClipTo(const Clip& outer, const Rect& world) const {
    // Whole pixels, so that a mask edge is the same edge for every child.
    Clip c;
    c.on = true;
    c.x0 = std::round(world.x);
    c.x1 = std::round(world.x + world.width);
    c.y0 = std::round(_pass.height - (world.y + world.height));
    c.y1 = std::round(_pass.height - world.y);
    if (outer.on) {
        c.x0 = std::max(c.x0, outer.x0);
        c.y0 = std::max(c.y0, outer.y0);
        c.x1 = std::min(c.x1, outer.x1);
        c.y1 = std::min(c.y1, outer.y1);
    }
    // Disjoint clips would cross over: an outer span of 0 to 100 and a mask of 150 to 200 give x0
    // = 150, x1 = 100. Raising x1 to 150 makes the clip empty instead of negative in width, which
    // DrawNode tests for.
    c.x1 = std::max(c.x1, c.x0);
    c.y1 = std::max(c.y1, c.y0);
    return c;
}

void SceneRenderer::ApplyClip(const Clip& clip) {
    // The pass is updated even when SDL's clip already matches, as Outside() reads it from there.
    _pass.clip = clip;
    const bool same =
        _clipSet == clip.on && (!clip.on || (clip.x0 == _sdlClip.x0 && clip.y0 == _sdlClip.y0 &&
                                             clip.x1 == _sdlClip.x1 && clip.y1 == _sdlClip.y1));
    if (same) return;
    if (clip.on) {
        // The casts lose nothing, because the edges of a clip from ClipTo are already whole
        // numbers.
        const SDL_Rect r{static_cast<int>(clip.x0), static_cast<int>(clip.y0),
                         static_cast<int>(clip.x1 - clip.x0), static_cast<int>(clip.y1 - clip.y0)};
        SDL_RenderSetClipRect(_renderer, &r);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    _clipSet = clip.on;
    _sdlClip = clip;
}

// Appends the node's live, enabled groups and records one start index for them. A node without
// such groups adds nothing to either stack, so _groupStarts has fewer entries than the path has
// nodes.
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
    // With A (0.5) on a parent and B (0.8) and C (0.5) on its child, the starts are 0 and 1, and
    // the product is 0.8 * 0.5 * 0.5 = 0.2. If C ignores its parents, the result is 0.4 and A is
    // never reached.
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
    // A negative scale swaps the edges: x 0 to 10 at offset 100 with scale -1 gives 100 and 90,
    // which min and abs turn into a box at 90 of width 10.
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

// Works bottom up and stores the result on every node it visits, so when DrawNode later asks the
// children, an unchanged stamp answers at once. Masks do not shrink the box, so it may be larger
// than what shows but still serves for culling. When the result is false, `empty` and `bounds`
// mean nothing.
bool SceneRenderer::Cover(const GameObject& object, bool& empty, Rect& bounds) {
    GameObject::CoverCache& cache = object.Cover();
    const std::uint64_t extra = Text::DefaultFontsGeneration();
    if (cache.stamp != object.SubtreeStamp() || cache.extra != extra) {
        cache.stamp = object.SubtreeStamp();
        cache.extra = extra;
        cache.bounded = true;
        cache.empty = true;
        auto add = [&](const Rect& r) {
            // The first rect replaces the bounds instead of joining them, since they may still
            // hold the box of an earlier stamp.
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
                    add(TextDrawer::Reach(*text));  // as the drawer culls the label
                    break;
                }
                case DrawKind::Line:
                case DrawKind::Particles:
                    // One line or particle component, even a disabled one, makes this node and its
                    // active ancestors unbounded, so none of them is skipped by its box.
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
            // The child's box is in the child's own space; its local position and scale bring it
            // into this node's space before it is joined.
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
    // A parent origin of 100 with scale 2 and a local x of 10 puts the node at 120.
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
            const float x0 = world.x, x1 = world.x + world.width;
            const float y0 = _pass.height - (world.y + world.height), y1 = _pass.height - world.y;
            constexpr float kMargin = 2;
            if (Culled(clip, _pass.width, _pass.height, x0 - kMargin, y0 - kMargin, x1 + kMargin,
                       y1 + kMargin)) {
                // Counts one for the whole subtree, however many quads it holds.
                ++_pass.stats.culled;
                return;
            }
        }
    }
    // Set only after culling, so skipped subtrees cost no SDL clip call.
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
            // The first enabled mask counts. It narrows the clip for the children only; the node's
            // own graphics are drawn with the clip the node was given.
            if (c->Enabled() && !mask) mask = static_cast<const RectMask2D*>(c);
            continue;
        }
        if (!c->IsActiveAndEnabled()) continue;
        switch (kind) {
            case DrawKind::Image:
                if (alpha < 0) alpha = GroupAlpha();
                _images->DrawImage(*static_cast<const Image*>(c), alpha);
                break;
            case DrawKind::Text:
                if (alpha < 0) alpha = GroupAlpha();
                _texts->DrawText(*static_cast<const Text*>(c), alpha);
                break;
            case DrawKind::Line:
                _geometry->DrawLine(*static_cast<const UILineRenderer*>(c));
                break;
            case DrawKind::Particles:
                _geometry->DrawParticles(*static_cast<const ParticleSystem*>(c));
                break;
            default:
                break;
        }
    }
    const Clip inner = mask ? ClipTo(clip, mask->ClipRect()) : clip;
    // A masked subtree wholly outside the clip draws nothing: skip it whole
    // (a long chat's bubbles off screen).
    if (mask && (inner.x1 <= inner.x0 || inner.y1 <= inner.y0)) {
        ++_pass.stats.culled;
    } else {
        for (const auto& child : object.Children()) DrawNode(*child, inner, origin, scale);
    }
    // Drops this node's groups so that its siblings do not inherit their alpha. The early returns
    // above come before PushGroups and so need no such step.
    _groups.resize(groupCount);
    _groupStarts.resize(startCount);
}

}  // namespace Engine
