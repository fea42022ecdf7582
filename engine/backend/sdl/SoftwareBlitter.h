#pragma once
// SoftwareBlitter: draws straight into the ARGB8888 surface under a software
// renderer (opaque fills, unscaled glyphs, 1:1 sprite copies and flat
// stretches), much faster than SDL's generic software paths and with the
// same result. SDL's queue is flushed before each write so that the order of
// drawing holds. Without a surface it only keeps that account.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Color;

namespace Engine {

struct AtlasGlyph;
struct Clip;
class SpriteTextures;

class SoftwareBlitter {
public:
    // clip: the clip in force, read at every write.
    SoftwareBlitter(SDL_Renderer* renderer, const SpriteTextures& sprites, const Clip& clip);

    SDL_Surface* Surface() const { return _direct; }
    void SetSurface(SDL_Surface* surface) { _direct = surface; }

    void SdlDrew() { _sdlPending = true; }
    void BeforeDirect();
    // A fill as SDL's renderer fills (blended below full alpha); blended
    // only into ARGB8888 (CanFill).
    void DirectFill(const SDL_FRect& dst, const SDL_Color& color);
    bool CanFill(const SDL_Color& color) const;
    void DirectGlyph(int x, int y, const AtlasGlyph& glyph, const SDL_Color& color);
    // Source pixels (ARGB8888) copied 1:1, modulated by the colour and
    // blended over; and a fill of one straight-alpha colour blended over.
    void DirectCopy(SDL_Surface* source, int sx, int sy, int x0, int y0, int w, int h,
                    const SDL_Color& modulation);
    void DirectBlend(int x0, int y0, int x1, int y1, std::uint32_t argb);
    // True when [x0, x1) x [y0, y1) lies wholly inside the clip and the surface.
    bool WhollyInside(int x0, int y0, int x1, int y1) const;
    // The one ARGB colour of a source rect, or none when it has several.
    bool UniformColor(SDL_Surface* source, int x, int y, int w, int h, std::uint32_t& argb);

    // A channel modulated as SDL modulates it.
    static unsigned Modulate(unsigned v, unsigned m) { return (v * m + 127) / 255; }

private:
    SDL_Renderer* _renderer;
    const SpriteTextures& _sprites;
    const Clip& _current;
    SDL_Surface* _direct = nullptr;
    bool _sdlPending = false;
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
