#pragma once
// ImageDrawer: draws an Image: a plain colour or a sprite, tinted, simple or
// 9-sliced, culled quad by quad against the clip. Flat fills and sliced
// sprites go through the software blitter when there is a surface, and so
// do opaque pictures stretched, from the stretch cache.

#include <vector>

#include "engine/backend/sdl/StretchCache.h"
#include "engine/core/Math.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

class Image;
struct ImageQuad;
struct Picture;
struct RenderPass;
class SoftwareBlitter;
class SpriteTextures;

class ImageDrawer {
public:
    ImageDrawer(RenderPass& pass, SoftwareBlitter& blitter, SpriteTextures& sprites)
        : _pass(pass), _blitter(blitter), _sprites(sprites) {}

    void DrawImage(const Image& image, float groupAlpha);
    // After each frame: stretches not drawn in it are let go.
    void EndFrame() { _stretches.EndFrame(); }

private:
    // A sliced sprite drawn into the blitter's surface; false leaves it to SDL.
    bool DrawSlicedDirect(const Picture& picture, const std::vector<ImageQuad>& quads,
                          const Image& image, Color color);
    // An opaque picture stretched to dst, copied from the stretch cache;
    // false leaves it to SDL.
    bool DrawStretchedDirect(SDL_Texture* texture, SDL_Surface* source, const SDL_Rect& src,
                             const SDL_Rect& dst, Color color);

    RenderPass& _pass;
    SoftwareBlitter& _blitter;
    SpriteTextures& _sprites;
    StretchCache _stretches;
};

}  // namespace Engine
