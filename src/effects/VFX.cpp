/*
 * Starts, tints and parks the particle systems of one effect, and turns effect types into text.
 * Starting and tinting skip references that hold nothing. play leaves inUse alone: the caller
 * claims the effect, and ResetVFX gives it back.
 */
#include "src/effects/VFX.h"

#include "engine/scene/Authored.h"
#include "src/effects/VFXtypes.h"

namespace TAVU::Visual {

std::string VFXtypes::Name(VFXTypes type) {
    switch (type) {
        case VFXTypes::hair:
            return "hair";
        case VFXTypes::spray:
            return "spray";
        case VFXTypes::plusOne:
            return "plusOne";
        case VFXTypes::coinShower:
            return "coinShower";
        case VFXTypes::flyingCoins:
            return "flyingCoins";
    }
    // Reached only by values outside the enumeration: 7 cast to VFXTypes gives "7".
    return std::to_string(static_cast<int>(type));
}

void VFX::play() {
    GetGameObject().SetActive(true);
    for (const auto& ref : PS) {
        if (Engine::ParticleSystem* system = ref.Get()) system->Play();
    }
}

void VFX::SetColor(const Engine::Gradient& color) {
    for (const auto& ref : paintable) {
        if (Engine::ParticleSystem* system = ref.Get()) system->SetStartColor(color);
    }
}

void VFX::SetGradient(const Engine::Gradient& _color) {
    for (const auto& ref : paintable) {
        if (Engine::ParticleSystem* system = ref.Get()) system->SetStartColorRandom(_color);
    }
}

void VFX::ResetVFX() {
    GetGameObject().SetActive(false);
    inUse = false;
}

std::vector<std::string> VFX::UnwiredParts() const {
    // An effect that takes no colour paints nothing.
    return Engine::UnwiredEntries(Engine::UnwiredEntries({}, "PS", PS), "paintable", paintable,
                                  true);
}

}  // namespace TAVU::Visual
