#pragma once
// ImageDrawer: draws an Image: a plain colour or a sprite, tinted, simple or
// 9-sliced, culled quad by quad against the clip. Flat fills and sliced
// sprites go through the software blitter when there is a surface.

#include <vector>

#include "engine/core/Math.h"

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

private:
    // A sliced sprite drawn into the blitter's surface; false leaves it to SDL.
    bool DrawSlicedDirect(const Picture& picture, const std::vector<ImageQuad>& quads,
                          const Image& image, Color color);

    RenderPass& _pass;
    SoftwareBlitter& _blitter;
    SpriteTextures& _sprites;
};

}  // namespace Engine
