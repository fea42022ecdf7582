#pragma once
// VFX: one pooled particle effect: its type, how long it stays out once
// played, the particle systems it starts and those whose start colour
// follows the controller's tint.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/ParticleSystem.h"
#include "src/effects/VFXtypes.h"

namespace TAVU::Visual {

class VFX : public Engine::Component {
public:
    // Authored.
    VFXtypes::VFXTypes type = VFXtypes::VFXTypes::hair;
    float duration = 1;
    Engine::Ref<Engine::GameObject> VFXI;  // the visual root; not consulted
    std::vector<Engine::Ref<Engine::ParticleSystem>> PS;
    std::vector<Engine::Ref<Engine::ParticleSystem>> paintable;

    bool inUse = false;

    // Its systems (one at least) and the painted ones; VFXI is not consulted.
    std::vector<std::string> UnwiredParts() const override;

    // Switches the object on, then starts every system of PS in order.
    void play();
    // Start colour taken along the gradient.
    void SetColor(const Engine::Gradient& color);
    // Each particle starts with a colour picked at random from the gradient.
    void SetGradient(const Engine::Gradient& _color);
    void ResetVFX();
};

}  // namespace TAVU::Visual
