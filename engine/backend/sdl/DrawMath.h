#pragma once
// DrawMath: the conversions every drawer shares: colours to SDL's bytes, and
// a node's local space to output pixels (scene space is y up, SDL's y down).

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace Engine::Draw {

inline Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}
inline SDL_Color ToSdl(Color c) {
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

inline Placement PlacementOf(const Transform& t, float outputHeight) {
    const Vec3 o = t.TransformPoint(Vec3(0, 0, 0));
    const Vec3 s = t.LossyScale();
    return {{o.x, o.y}, {s.x, s.y}, outputHeight};
}

// Output rect of a local rect (y down, min corner first).
inline SDL_FRect OutputRect(const Placement& p, const Rect& local) {
    const Vec2 a = p.ToOutput(local.Min());
    const Vec2 b = p.ToOutput(local.Max());
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

inline void SetTextureColor(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

}  // namespace Engine::Draw
