#pragma once
// GestureDemo: plays a gesture on a loop, for a tutorial card. The hand
// presses at `from`, moves to `to` carrying `carried` (if any), lets go and
// rests there, then starts again.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
class UILineRenderer;
}  // namespace Engine

namespace App {

class GestureDemo final : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> hand;
    Engine::Ref<Engine::RectTransform> carried;
    Engine::Ref<Engine::UILineRenderer> trail;  // drawn from `from` to the finger
    Engine::Vec2 trailOffset{};                 // from the finger to where the line is drawn
    Engine::Vec2 from{};
    Engine::Vec2 to{};
    float period = 2.2f;

    std::vector<std::string> UnwiredParts() const override;

protected:
    void OnEnable() override;
    void Update() override;
    // It loops for as long as its card is up: the idle sleep must not freeze it.
    bool NeedsFrames() const override { return period > 0; }

private:
    void Pose(float phase);
    float _time = 0;
    Engine::Vec2 _carriedRest{};
    bool _rested = false;
};

}  // namespace App
