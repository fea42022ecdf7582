#pragma once
// Shared by the input tests: boxes placed in screen pixels, a recorder of
// pointer events, and a scene whose input is fed through Input frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PointerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace InputTesting {

using namespace Engine;

// A node with a graphic covering x, y, w, h (pixels from the parent's
// bottom-left corner; top-level nodes sit on the screen origin).
inline GameObject& Box(Scene& scene, const char* name, GameObject* parent, Rect r,
                       bool graphic = true) {
    GameObject& o = scene.CreateObject(name, parent);
    o.GetRectTransform()->Place({0, 0}, {r.width, r.height}, {r.x, r.y});
    if (graphic) o.AddComponent<Graphic>();
    return o;
}

inline std::vector<std::string>* gEvents = nullptr;

inline void Note(const std::string& who, const char* what) {
    if (gEvents) gEvents->push_back(who + ":" + what);
}

// Every press, drag, drop and click event, as "label:Event". `on` runs after
// the note (to destroy things mid-frame, for one).
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    std::string label;
    std::function<void(const char*, PointerEventData&)> on;
    std::vector<PointerEventData> seen;  // a copy of the data at each event

    void OnPointerDown(PointerEventData& e) override { Got("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Got("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Got("Click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Got("InitDrag", e); }
    void OnBeginDrag(PointerEventData& e) override { Got("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Got("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Got("EndDrag", e); }
    void OnDrop(PointerEventData& e) override { Got("Drop", e); }

    const PointerEventData* Last(const std::string& what) const {
        for (std::size_t i = seen.size(); i-- > 0;) {
            if (_names[i] == what) return &seen[i];
        }
        return nullptr;
    }

private:
    void Got(const char* what, PointerEventData& e) {
        Note(label, what);
        seen.push_back(e);
        _names.emplace_back(what);
        if (on) on(what, e);
    }
    std::vector<std::string> _names;
};

inline Recorder* Record(GameObject& o, std::string label) {
    Recorder* r = o.AddComponent<Recorder>();
    r->label = std::move(label);
    return r;
}

// A scene with an event system; input is fed between frames.
class PointerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetFixedStep(1.0f / 60.0f);
        Time::Reset();
        Input::Reset();
        gEvents = &events;
        system = scene.CreateObject("EventSystem", nullptr, true).AddComponent<EventSystem>();
    }
    void TearDown() override {
        gEvents = nullptr;
        Input::Reset();
        Time::SetFixedStep(0);
    }
    void Frame() {
        scene.Frame(0);
        Input::BeginFrame();
    }
    void Press(Vec2 p) {
        Input::SetPointerPosition(p);
        Input::PressPointer();
        Frame();
    }
    void MoveTo(Vec2 p) {
        Input::SetPointerPosition(p);
        Frame();
    }
    void Release() {
        Input::ReleasePointer();
        Frame();
    }
    GameObject& Box(const char* name, GameObject* parent, Rect r, bool graphic = true) {
        return InputTesting::Box(scene, name, parent, r, graphic);
    }

    std::vector<std::string> events;
    Scene scene;
    EventSystem* system = nullptr;
};

}  // namespace InputTesting
