#pragma once
// SceneRenderer: draws a scene with an SDL_Renderer, in hierarchy order
// (parents first, later siblings on top): images (sprite or plain colour,
// tinted, 9-sliced), text (glyphs from the atlas, emoji in colour), UI lines
// and particles, clipped by RectMask2D. Scene space is pixels, y up; SDL's
// is y down, so every y is flipped against the output height.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Texture;
struct SDL_Color;

namespace Engine {

class AssetStore;
struct AtlasGlyph;
class CanvasGroup;
class FontLibrary;
class GameObject;
class GlyphAtlas;
class Image;
class ParticleSystem;
struct Picture;
struct ImageQuad;
class Scene;
class SpriteTextures;
class StretchCache;
class Text;
class UILineRenderer;

struct RenderStats {
    int images = 0;     // image quads drawn
    int glyphs = 0;     // text glyphs drawn (emoji included)
    int lines = 0;      // line renderers drawn
    int particles = 0;  // particles drawn
    int culled = 0;     // quads skipped as wholly outside the clip
    int stretched = 0;  // of the images, opaque stretches copied from the cache
};

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts, AssetStore& assets);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The surface the renderer draws into, when it is a software renderer
    // over an ARGB8888 surface: opaque fills and unscaled glyphs are then
    // written straight into it, much faster than SDL's generic software
    // paths, with the same result. None (the default) leaves all to SDL.
    void SetDirectTarget(SDL_Surface* surface) { _direct = surface; }

    Color ClearColor() const { return _clearColor; }
    void SetClearColor(Color color) { _clearColor = color; }

    // Clears the output and draws the scene onto it (no present).
    void Render(const Scene& scene);
    // Draws one subtree without clearing, clipped by the masks above it.
    void RenderSubtree(const GameObject& root);

    const RenderStats& Stats() const { return _stats; }
    GlyphAtlas& Atlas() { return *_atlas; }
    SpriteTextures& Sprites() { return *_sprites; }
    SDL_Renderer* Output() const { return _renderer; }

private:
    struct Clip {
        bool on = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // output pixels, y down
    };

    void BeginOutput();
    // origin and scale: roughly where the node's local space lands (world
    // units), carried down the walk for culling only.
    void DrawNode(const GameObject& object, const Clip& clip, Vec2 origin, Vec2 scale);
    // What the subtree may draw, in the node's local space (cached on the
    // node); false when that has no bound (particles, lines).
    bool Cover(const GameObject& object, bool& empty, Rect& bounds);
    void ApplyClip(const Clip& clip);
    Clip ClipTo(const Clip& outer, const Rect& world) const;
    bool Outside(float x0, float y0, float x1, float y1) const;

    // Direct drawing into _direct; SDL's queue is flushed first so that
    // the order of drawing holds.
    void SdlDrew() { _sdlPending = true; }
    void BeforeDirect();
    void DirectFill(const SDL_FRect& dst, const SDL_Color& color);
    void DirectGlyph(int x, int y, const AtlasGlyph& glyph, const SDL_Color& color);
    // Source pixels (ARGB8888) copied 1:1, modulated by the colour and
    // blended over; and a fill of one straight-alpha colour blended over.
    void DirectCopy(SDL_Surface* source, int sx, int sy, int x0, int y0, int w, int h,
                    const SDL_Color& modulation);
    void DirectBlend(int x0, int y0, int x1, int y1, std::uint32_t argb);
    // The one ARGB colour of a source rect, or none when it has several.
    bool UniformColor(SDL_Surface* source, int x, int y, int w, int h, std::uint32_t& argb);
    // A sliced sprite drawn into _direct; false leaves it to SDL.
    bool DrawSlicedDirect(const Picture& picture, const std::vector<ImageQuad>& quads,
                          const Image& image, Color color);
    // An opaque picture stretched to dst, copied from the stretch cache;
    // false leaves it to SDL.
    bool DrawStretchedDirect(SDL_Texture* texture, SDL_Surface* source, const SDL_Rect& src,
                             const SDL_Rect& dst, Color color);

    // CanvasGroup alpha of the node being drawn, from the groups met on the
    // way down (combined from the node up, as CanvasGroup::AlphaOf does).
    void PushGroups(const GameObject& object);
    float GroupAlpha() const;

    void DrawImage(const Image& image, float groupAlpha);
    void DrawText(const Text& text, float groupAlpha);
    void DrawLine(const UILineRenderer& line);
    void DrawParticles(const ParticleSystem& particles);

    SDL_Renderer* _renderer;
    SDL_Surface* _direct = nullptr;
    bool _sdlPending = false;
    FontLibrary& _fonts;
    std::unique_ptr<GlyphAtlas> _atlas;
    std::unique_ptr<SpriteTextures> _sprites;
    std::unique_ptr<StretchCache> _stretches;
    Color _clearColor = Color::White();
    RenderStats _stats;
    float _outputHeight = 0;
    float _outputWidth = 0;
    Clip _current;          // the clip in force for what is drawn now
    bool _clipSet = false;  // what SDL has, to skip redundant calls
    Clip _sdlClip;
    struct Buffers;  // vertex scratch space, reused every frame
    std::unique_ptr<Buffers> _buffers;
    // Enabled groups of the nodes on the path being drawn, and where each
    // node's groups begin.
    std::vector<const CanvasGroup*> _groups;
    std::vector<std::size_t> _groupStarts;
    struct RegionKey {
        const SDL_Surface* surface;
        int x, y, w, h;
        friend bool operator==(const RegionKey&, const RegionKey&) = default;
    };
    struct RegionHash {
        std::size_t operator()(const RegionKey& k) const;
    };
    struct Region {
        bool uniform;
        std::uint32_t argb;
    };
    std::unordered_map<RegionKey, Region, RegionHash> _regions;
    std::uint64_t _regionsGeneration = 0;  // of the sprite pictures they were read from
};

}  // namespace Engine
