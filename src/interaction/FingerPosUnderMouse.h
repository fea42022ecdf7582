#pragma once
// FingerPosUnderMouse: keeps its object under the finger (the pointer) every
// frame, for visuals that follow the touch.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
}

class FingerPosUnderMouse : public Engine::Component {
public:
    // Authored but not consulted: the scene's main camera maps the pointer.
    Engine::Ref<Engine::Camera> _cam;

protected:
    void Update() override;
};
