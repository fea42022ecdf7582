/*
 * Steps a scene by hand and feeds it pointer and key input, so a caller can script play and read
 * back the result. A pointer action first makes sure there is an event system, then changes the
 * Input state, then runs frames through StepFrames, which is where the scene gets to react. Time
 * and Input are reached through static calls, so harnesses alive together share them; the
 * destructor puts back the fixed step that Setup found.
 */
#include "engine/testing/Harness.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// The same slack the routine scheduler allows when a wait is due.
constexpr double kTimeEpsilon = 1e-6;

GameObject* FindByName(GameObject& node, std::string_view name) {
    if (node.Name() == name) return &node;
    for (const auto& child : node.Children()) {
        if (GameObject* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

Harness::Harness(float fixedStep) : _owned(std::make_unique<Scene>()), _scene(_owned.get()) {
    Setup(fixedStep);
    Time::Reset();
}

Harness::Harness(Scene& scene, float fixedStep) : _scene(&scene) {
    Setup(fixedStep);
}

void Harness::Setup(float fixedStep) {
    // A zero or negative step would keep game time from moving forward, so the default replaces
    // it.
    _step = fixedStep > 0 ? fixedStep : kDefaultStep;
    // Saved before it is overwritten, since the destructor needs the old value.
    _previousFixedStep = Time::FixedStep();
    Time::SetFixedStep(_step);
    Input::Reset();
}

Harness::~Harness() {
    // The scene goes first: its teardown may still read time or input.
    _owned.reset();
    Input::Reset();
    Time::SetFixedStep(_previousFixedStep);
}

EventSystem& Harness::Events() {
    if (EventSystem* system = _scene->FindObjectOfType<EventSystem>()) return *system;
    GameObject& node = _scene->CreateObject("EventSystem", nullptr, true);
    return *node.AddComponent<EventSystem>();
}

void Harness::StepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        _scene->Frame(_step);
        // What is fed from here on belongs to the next frame.
        Input::BeginFrame();
        ++_frames;
    }
}

int Harness::AdvanceSeconds(double seconds) {
    // The target is set once. If each frame adds its full step of 0.02, asking for 0.05 runs
    // frames up to 0.02, 0.04 and 0.06 and returns 3. Zero or negative seconds step nothing.
    const double target = Time::GameTime() + seconds;
    int frames = 0;
    // The time scale is read again on each pass, because a frame may freeze the game and the loop
    // would then never end.
    while (Time::GameTime() + kTimeEpsilon < target && Time::TimeScale() > 0) {
        StepFrames(1);
        ++frames;
    }
    return frames;
}

GameObject* Harness::Find(std::string_view name) const {
    for (const auto& root : _scene->Roots()) {
        if (GameObject* found = FindByName(*root, name)) return found;
    }
    return nullptr;
}

GameObject* Harness::FindPath(std::string_view path) const {
    return _scene->Find(path);
}

Vec2 Harness::CenterOf(const GameObject& node) {
    return WorldRect(node).Center();
}

Vec2 Harness::PointerPosition() const {
    return Input::PointerPosition();
}

void Harness::MoveTo(Vec2 screen) {
    Events();
    Input::SetPointerPosition(screen);
    StepFrames(1);
}

void Harness::PressAt(Vec2 screen) {
    Events();
    Input::SetPointerPosition(screen);
    Input::PressPointer();
    StepFrames(1);
}

void Harness::Release() {
    Events();
    Input::ReleasePointer();
    StepFrames(1);
}

void Harness::Tap(Vec2 screen) {
    PressAt(screen);
    Release();
}

void Harness::Drag(Vec2 from, Vec2 to, int steps) {
    steps = std::max(1, steps);
    // The press has to come first: the threshold below is looked up from the pointer's pointerDrag
    // as it stands once the press frame has run.
    PressAt(from);
    // Too close for a drag (or the same point): step out past the threshold
    // first, then come back to `to`.
    const float threshold = Events().DragThresholdPixels(Events().Pointer().pointerDrag.Get());
    Vec2 start = from;
    const Vec2 way = to - from;
    const float distance = way.Length();
    // With a threshold of 10, a drag from (0, 0) to (4, 0) first goes to (12, 0), and the four
    // steps left of five visit x = 10, 8, 6 and 4.
    if (distance <= threshold + 1) {
        Vec2 direction = distance > 0 ? way / distance : Vec2(1, 0);
        start = from + direction * (threshold + 2);
        MoveTo(start);
        steps = std::max(1, steps - 1);
    }
    // Starts at 1 because the pointer is already at start; the last step has factor 1 and lands on
    // `to`.
    for (int i = 1; i <= steps; ++i) {
        MoveTo(Lerp(start, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    Release();
}

void Harness::TapKey(Key key) {
    Input::PressKey(key);
    StepFrames(1);
    Input::ReleaseKey(key);
}

std::string Harness::TextOf(const GameObject& node) {
    const Text* text = node.GetComponent<Text>();
    return text ? text->VisibleTextUtf8() : std::string();
}

const Sprite* Harness::SpriteOf(const GameObject& node) {
    const Image* image = node.GetComponent<Image>();
    return image ? image->GetSprite() : nullptr;
}

std::optional<Color> Harness::ColorOf(const GameObject& node) {
    const Graphic* graphic = node.GetComponent<Graphic>();
    if (!graphic) return std::nullopt;
    return graphic->GetColor();
}

bool Harness::IsActive(const GameObject& node) {
    return node.ActiveInHierarchy() && !node.IsDestroyed();
}

Rect Harness::WorldRect(const GameObject& node) {
    const RectTransform* rt = node.GetRectTransform();
    if (rt) return rt->WorldRect();
    // Without a RectTransform the rect has no size, so CenterOf gives the node's own position.
    Vec3 p = node.GetTransform().Position();
    return Rect(p.x, p.y, 0, 0);
}

}  // namespace Engine
