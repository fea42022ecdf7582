/*
 * Multiplies the authored values by the canvas's scale factor and hands them to the particle
 * system on the same node.
 */
#include "engine/ui/CanvasScaledParticles.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void CanvasScaledParticles::OnEnable() {
    ParticleSystem* particles = GetComponent<ParticleSystem>();
    const Canvas* canvas = Canvas::Of(GetGameObject());
    if (!particles || !canvas) return;
    const float k = canvas->ScaleFactor();
    // The authored fields stay unscaled, so enabling again never compounds the factor.
    particles->SetStartSize({size.min * k, size.max * k});
    particles->SetStartSpeed({speed.min * k, speed.max * k});
    particles->SetGravity(gravity * k);
    particles->SetEmitterSize(emitter * k);
}

}  // namespace Engine
