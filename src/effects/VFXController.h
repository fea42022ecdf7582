#pragma once
// VFXController: a pooled player of particle effects by type. A request
// names a type and a world position; an idle effect of that type (or a new
// clone of its template) is tinted, placed and played, and parked again
// when its duration has passed.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Gradient.h"
#include "src/effects/VFX.h"
#include "src/effects/VFXtypes.h"

namespace TAVU::Visual {

// An authored effect template and the type its clones have.
struct VFXTemplate {
    VFXtypes::VFXTypes type = VFXtypes::VFXTypes::hair;
    Engine::Template<VFX> prefab;
};

class VFXController : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::GameObject> VFXPullHolder;
    std::vector<VFXTemplate> VFXs;  // the first of each type is used
    Engine::Gradient DefaultGradient;

    std::vector<Engine::Ref<VFX>> vfxPull;
    Engine::Gradient currentGradient;

    void SetVFX(Engine::Vec3 _position, VFXtypes::VFXTypes type);
    std::vector<std::string> UnwiredParts() const override;
    void SetColor(const Engine::Gradient& gradient);
    void SetColor(Engine::Color color);
    Engine::Routine active(Engine::Ref<VFX> vfx);
    void vfxReset(VFX& vfx);
    VFX* createVFXPool(VFXtypes::VFXTypes type);

protected:
    void Start() override;
};

}  // namespace TAVU::Visual
