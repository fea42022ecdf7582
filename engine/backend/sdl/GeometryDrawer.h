#pragma once
// GeometryDrawer: draws what SDL draws as triangles: UI lines (a strip of
// quads) and particle systems (one textured quad per particle, in world
// space).

#include <vector>

struct SDL_Vertex;

namespace Engine {

class ParticleSystem;
struct RenderPass;
class SoftwareBlitter;
class SpriteTextures;
class UILineRenderer;

class GeometryDrawer {
public:
    GeometryDrawer(RenderPass& pass, SoftwareBlitter& blitter, SpriteTextures& sprites);
    ~GeometryDrawer();

    void DrawLine(const UILineRenderer& line);
    void DrawParticles(const ParticleSystem& particles);

private:
    RenderPass& _pass;
    SoftwareBlitter& _blitter;
    SpriteTextures& _sprites;
    // Scratch space, reused every frame.
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace Engine
