#pragma once
// CanvasScaledParticles: a particle system's sizes and speeds authored in
// canvas units, set in pixels of the screen each time the effect is enabled.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/ParticleSystem.h"

namespace Engine {

class CanvasScaledParticles final : public Component {
public:
    FloatRange size, speed;
    Vec2 gravity, emitter;

protected:
    void OnEnable() override;
};

}  // namespace Engine
