/*
 * Turns UI lines and particle systems into triangles and hands each line or system to
 * SDL_RenderGeometry in one call. Both methods fill the same scratch lists, so each clears them
 * first. Line points go from local space through a Placement, while particles need only the y
 * flip. After a draw call the blitter is told through SdlDrew, and the pass's statistics are
 * updated along the way.
 */
#include "engine/backend/sdl/GeometryDrawer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/DrawMath.h"
#include "engine/backend/sdl/RenderPass.h"
#include "engine/backend/sdl/SoftwareBlitter.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/UILineRenderer.h"

namespace Engine {

using namespace Draw;

GeometryDrawer::GeometryDrawer(RenderPass& pass, SoftwareBlitter& blitter, SpriteTextures& sprites)
    : _pass(pass), _blitter(blitter), _sprites(sprites) {}

// Defined here because the header only declares SDL_Vertex, and destroying the vector needs the
// full type.
GeometryDrawer::~GeometryDrawer() = default;

void GeometryDrawer::DrawLine(const UILineRenderer& line) {
    const Color color = line.EffectiveColor();
    if (color.a <= 0) return;
    const std::vector<Vec2> strip = line.Strip();
    // Each quad takes two pairs of points, so fewer than four points draw nothing.
    if (strip.size() < 4) return;
    const Placement place = PlacementOf(line.GetTransform(), _pass.height);
    const SDL_Color c = ToSdl(color);
    auto& v = _vertices;
    auto& idx = _indices;
    v.clear();
    idx.clear();
    for (const Vec2& p : strip) {
        const Vec2 o = place.ToOutput(p);
        v.push_back(SDL_Vertex{SDL_FPoint{o.x, o.y}, c, SDL_FPoint{0, 0}});
    }
    // Neighbouring quads share a pair of vertices. Six points give two quads: 0,1,2 with 1,3,2,
    // then 2,3,4 with 3,5,4.
    for (int i = 0; i + 3 < static_cast<int>(v.size()); i += 2) {
        idx.insert(idx.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
    }
    SDL_RenderGeometry(_pass.renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
    _blitter.SdlDrew();
    ++_pass.stats.lines;
}

void GeometryDrawer::DrawParticles(const ParticleSystem& system) {
    const std::vector<Particle>& particles = system.Particles();
    if (particles.empty()) return;
    const Sprite* sprite = system.ParticleSprite();
    const Picture* picture = sprite ? &_sprites.Get(*sprite) : nullptr;
    // Stays null without a sprite or with a placeholder picture; the quads are then filled with
    // the plain particle colour.
    SDL_Texture* texture = nullptr;
    if (picture && !picture->placeholder) {
        // One copy for the whole system: the one that fits its largest particle.
        float largest = 0;
        for (const Particle& p : particles) largest = std::max(largest, p.size);
        texture = _sprites.Level(*picture, picture->LevelFor(largest, largest));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    auto& v = _vertices;
    auto& idx = _indices;
    v.clear();
    idx.clear();
    const float aspect = system.Aspect();
    // Particles live in world space, so only the flip applies.
    for (const Particle& p : particles) {
        const Color color = system.DrawColor(p);
        if (color.a <= 0 || p.size <= 0) continue;
        // The size is the longer side.
        const float halfW = (aspect >= 1 ? p.size : p.size * aspect) / 2;
        // With size 20, aspect 2 gives half sides 10 and 5, and aspect 0.5 gives 5 and 10.
        const float halfH = (aspect >= 1 ? p.size / aspect : p.size) / 2;
        // The factor is just above the square root of 2, so the radius covers the half diagonal at
        // every rotation and culling cannot drop a visible corner.
        const float radius = std::max(halfW, halfH) * 1.4143f;
        const float cx = p.position.x, cy = _pass.height - p.position.y;
        if (_pass.Outside(cx - radius, cy - radius, cx + radius, cy + radius)) {
            ++_pass.stats.culled;
            continue;
        }
        const float radians = system.DrawRotation(p) * 3.14159265f / 180.0f;
        const float c = std::cos(radians), sn = std::sin(radians);
        const SDL_Color col = ToSdl(color);
        // Counted from the vertices already stored, so skipped particles leave no gap in the
        // indices.
        const int base = static_cast<int>(v.size());
        // Corners in world orientation (y up), then flipped into the output.
        const float corners[4][2] = {
            {-halfW, halfH}, {halfW, halfH}, {halfW, -halfH}, {-halfW, -halfH}};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            // Rotation is done with y up, so a positive angle turns counterclockwise on screen. At
            // 90 degrees corner (-10, 5) becomes (-5, -10), drawn 5 left of and 10 below the
            // centre.
            const float x = corners[k][0] * c - corners[k][1] * sn;
            const float y = corners[k][0] * sn + corners[k][1] * c;
            v.push_back(
                SDL_Vertex{SDL_FPoint{cx + x, cy - y}, col, SDL_FPoint{uvs[k][0], uvs[k][1]}});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++_pass.stats.particles;
    }
    // When every particle was skipped there is no draw call, and the blitter is not told of one.
    if (!idx.empty()) {
        SDL_RenderGeometry(_pass.renderer, texture, v.data(), static_cast<int>(v.size()),
                           idx.data(), static_cast<int>(idx.size()));
        _blitter.SdlDrew();
    }
}

}  // namespace Engine
