#pragma once
// The tutorial overlays: one card per kind of board a tutorial explains
// (letters with hints, without hints, Reverse, picking an emoji, the
// chain, the final emoji), each with a title, a one-line instruction and a
// small animated demo of the gesture. The card sits over the board it
// explains, never over the chat, which stays in view with the reply line;
// a tap anywhere closes it.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class RectTransform;
class UILineRenderer;
}  // namespace Engine

namespace TAVU::WindowsManager {
class WindowManager;
}

namespace App {

// Plays a gesture on a loop: the hand presses at `from`, moves to `to`
// carrying `carried` (if any), lets go and rests there, then starts again.
class GestureDemo final : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> hand;
    Engine::Ref<Engine::RectTransform> carried;
    Engine::Ref<Engine::UILineRenderer> trail;  // drawn from `from` to the finger
    Engine::Vec2 trailOffset{};                 // from the finger to where the line is drawn
    Engine::Vec2 from{};
    Engine::Vec2 to{};
    float period = 2.2f;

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

// Builds the overlays under the canvas and adds them to the manager's
// screens. boardHeight: the height of the board from the bottom of the
// screen, where the cards go.
void BuildTutorialOverlays(Engine::GameObject& canvas, TAVU::WindowsManager::WindowManager& windows,
                           float boardHeight);

}  // namespace App
