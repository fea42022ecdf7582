#pragma once
// SceneRenderer: draws a scene with an SDL_Renderer, in hierarchy order
// (parents first, later siblings on top). This is the walk: it skips
// subtrees wholly outside the clip, keeps the clip stack of RectMask2D and
// the CanvasGroup alpha of the path, and hands each graphic to its drawer
// (ImageDrawer, TextDrawer, GeometryDrawer; SoftwareBlitter writes straight
// into a software surface). Scene space is pixels, y up; SDL's is y down,
// so every y is flipped against the output height.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/backend/sdl/RenderPass.h"
#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

class AssetStore;
class CanvasGroup;
class FontLibrary;
class GameObject;
class GeometryDrawer;
class GlyphAtlas;
class ImageDrawer;
class Scene;
class SoftwareBlitter;
class SpriteTextures;
class TextDrawer;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts, AssetStore& assets);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The surface the renderer draws into, when it is a software renderer
    // over an ARGB8888 surface (or XRGB8888, a window's): opaque fills and
    // unscaled glyphs are then written straight into it, much faster than
    // SDL's generic software paths, with the same result. None (the
    // default) leaves all to SDL.
    void SetDirectTarget(SDL_Surface* surface);

    Color ClearColor() const { return _clearColor; }
    void SetClearColor(Color color) { _clearColor = color; }

    // Clears the output and draws the scene onto it (no present).
    void Render(const Scene& scene);
    // Draws one subtree without clearing, clipped by the masks above it.
    void RenderSubtree(const GameObject& root);

    const RenderStats& Stats() const { return _pass.stats; }
    GlyphAtlas& Atlas() { return *_atlas; }
    SpriteTextures& Sprites() { return *_sprites; }
    SDL_Renderer* Output() const { return _renderer; }

private:
    void BeginOutput();
    // origin and scale: roughly where the node's local space lands (world
    // units), carried down the walk for culling only.
    void DrawNode(const GameObject& object, const Clip& clip, Vec2 origin, Vec2 scale);
    // What the subtree may draw, in the node's local space (cached on the
    // node); false when that has no bound (particles, lines).
    bool Cover(const GameObject& object, bool& empty, Rect& bounds);
    void ApplyClip(const Clip& clip);
    Clip ClipTo(const Clip& outer, const Rect& world) const;

    // CanvasGroup alpha of the node being drawn, from the groups met on the
    // way down (combined from the node up, as CanvasGroup::AlphaOf does).
    void PushGroups(const GameObject& object);
    float GroupAlpha() const;

    SDL_Renderer* _renderer;
    std::unique_ptr<GlyphAtlas> _atlas;
    std::unique_ptr<SpriteTextures> _sprites;
    Color _clearColor = Color::White();
    RenderPass _pass;
    bool _clipSet = false;  // what SDL has, to skip redundant calls
    Clip _sdlClip;
    std::unique_ptr<SoftwareBlitter> _blitter;
    std::unique_ptr<ImageDrawer> _images;
    std::unique_ptr<TextDrawer> _texts;
    std::unique_ptr<GeometryDrawer> _geometry;
    // Enabled groups of the nodes on the path being drawn, and where each
    // node's groups begin.
    std::vector<const CanvasGroup*> _groups;
    std::vector<std::size_t> _groupStarts;
};

}  // namespace Engine
