#pragma once
// RenderPass: what the scene walk shares with its drawers while it draws one
// frame: the SDL output and its size, the clip in force and the counts of
// what was drawn. Culled() is the one test of whether a box can show
// through a clip: the walk skips subtrees by it, the drawers labels and quads.

struct SDL_Renderer;

namespace Engine {

struct RenderStats {
    int images = 0;     // image quads drawn
    int glyphs = 0;     // text glyphs drawn (emoji included)
    int lines = 0;      // line renderers drawn
    int particles = 0;  // particles drawn
    int culled = 0;     // quads skipped as wholly outside the clip
    int stretched = 0;  // of the images, opaque stretches copied from the cache
};

// A clip in output pixels, y down; off means the whole output.
struct Clip {
    bool on = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// True when [x0, x1) x [y0, y1) (output pixels, y down) draws nothing inside
// the clip, or inside the output of width x height when the clip is off. A
// box that only touches an edge is outside; an empty clip shows nothing.
inline bool Culled(const Clip& clip, float width, float height, float x0, float y0, float x1,
                   float y1) {
    float cx0 = 0, cy0 = 0, cx1 = width, cy1 = height;
    if (clip.on) {
        cx0 = clip.x0;
        cy0 = clip.y0;
        cx1 = clip.x1;
        cy1 = clip.y1;
    }
    return x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1 || cx1 <= cx0 || cy1 <= cy0;
}

struct RenderPass {
    SDL_Renderer* renderer = nullptr;
    float width = 0;
    float height = 0;
    Clip clip;  // the clip in force for what is drawn now
    RenderStats stats;

    bool Outside(float x0, float y0, float x1, float y1) const {
        return Culled(clip, width, height, x0, y0, x1, y1);
    }
};

}  // namespace Engine
