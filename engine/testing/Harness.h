#pragma once
// Harness: drives a scene the way a player would, for tests and the bot:
// steps frames at a fixed time step, finds nodes, and presses, drags and
// taps through Input and the EventSystem (the real pointer path). Also
// reads back what a node shows.
//
// Every pointer or key action feeds Input and then steps one frame, so its
// events have been delivered when the call returns. Positions are screen
// pixels, y up; a node stands for the centre of its world rect.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class EventSystem;
class Scene;
struct Sprite;

class Harness {
public:
    static constexpr float kDefaultStep = 1.0f / 60.0f;

    // A fresh scene of its own; game time starts again at zero.
    explicit Harness(float fixedStep = kDefaultStep);
    // Someone else's scene (which must outlive the harness); game time goes on.
    explicit Harness(Scene& scene, float fixedStep = kDefaultStep);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Scene& GetScene() const { return *_scene; }
    float Step() const { return _step; }
    // The scene's live event system; one is made (on a node "EventSystem")
    // if there is none. Pointer actions call this first.
    EventSystem& Events();

    // Frames.
    void StepFrames(int count = 1);
    // Steps until at least this much game time has passed (to within the
    // step's rounding); returns the frames stepped. Stops early while time
    // is frozen (time scale 0).
    int AdvanceSeconds(double seconds);
    long FramesStepped() const { return _frames; }

    // Nodes. By name: the first match depth first over the roots, inactive
    // nodes included. By path: "Canvas/Board/Row1" from a top-level node.
    GameObject* Find(std::string_view name) const;
    GameObject* FindPath(std::string_view path) const;
    template <typename T>
    T* Get(std::string_view name) const;

    // Pointer.
    static Vec2 CenterOf(const GameObject& node);
    void MoveTo(Vec2 screen);
    void MoveTo(const GameObject& node) { MoveTo(CenterOf(node)); }
    void PressAt(Vec2 screen);
    void PressAt(const GameObject& node) { PressAt(CenterOf(node)); }
    // Releases where the pointer is now.
    void Release();
    // Press, release (two frames), no movement.
    void Tap(Vec2 screen);
    void Tap(const GameObject& node) { Tap(CenterOf(node)); }
    // Press at from, move over `steps` frames to `to` (first out past the
    // drag threshold when the two are too close for a drag), release there.
    void Drag(Vec2 from, Vec2 to, int steps = 5);
    void Drag(const GameObject& from, const GameObject& to, int steps = 5) {
        Drag(CenterOf(from), CenterOf(to), steps);
    }
    Vec2 PointerPosition() const;

    // Keys: down for one frame; released for the frame after.
    void TapKey(Key key);

    // Readers. Empty / none when the node lacks the widget.
    // The text as shown (markup removed), UTF-8.
    static std::string TextOf(const GameObject& node);
    static const Sprite* SpriteOf(const GameObject& node);
    // The colour of the node's first graphic (not tint or group alpha).
    static std::optional<Color> ColorOf(const GameObject& node);
    static bool IsActive(const GameObject& node);
    static Rect WorldRect(const GameObject& node);

private:
    void Setup(float fixedStep);

    std::unique_ptr<Scene> _owned;
    Scene* _scene;  // _owned, or the wrapped scene
    float _step;
    float _previousFixedStep = 0;
    long _frames = 0;
};

template <typename T>
T* Harness::Get(std::string_view name) const {
    GameObject* node = Find(name);
    return node ? node->GetComponent<T>() : nullptr;
}

}  // namespace Engine
