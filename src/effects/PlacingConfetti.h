#pragma once
// PlacingConfetti: each time it is enabled, puts the left and right
// confetti emitters at the screen's edges, a little outside and in front.

#include "engine/core/Ref.h"
#include "engine/device/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace TAVU::Visual {

class PlacingConfetti : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Camera> camera;  // none: the screen is the world
    Engine::Ref<Engine::GameObject> left;
    Engine::Ref<Engine::GameObject> right;
    float offset = 0;  // world units outwards

    std::vector<std::string> UnwiredParts() const override;

protected:
    void OnEnable() override;
};

}  // namespace TAVU::Visual
