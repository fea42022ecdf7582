#pragma once
// EventSystem: turns the frame's Input into pointer events on the scene's
// objects (press, click, drag and drop, enter and exit, scroll). Put one on
// any node; from its Awake it is the scene's input step.
//
// Each frame, in this order: the raycast at the pointer, enter/exit for the
// hovered objects, then press, threshold check and begin-drag, drag, release
// (pointer-up, click, drop, end-drag), scroll.
// - Press: pointer-down goes to the first handler up from the top hit; the
//   press target is that object or, with no down handler, the first click
//   handler up from the hit. The drag target is the first IDragHandler up
//   from the hit; it gets initialize-potential-drag at once.
// - Drag: begin-drag when the pointer is farther than the threshold from
//   the press position; then drag every frame the pointer moves, the first
//   one in the begin-drag frame. delta is the movement since the previous
//   frame, so the distance covered before begin-drag is not in any delta.
// - Release: pointer-up to the press target; click to it when no drag began
//   and the pointer is over the same click handler; when dragging, drop to
//   the first drop handler up from the top hit (or from the object the
//   dragged object's IDropTargetChooser names), then end-drag to the drag
//   target (no drop when the dragged object is gone). A move and a release
//   in the same frame give the move's drag first.
// Events reach enabled components on live objects only; an object destroyed
// by an earlier handler gets nothing more, even within the same frame.
// CanvasGroup interactable is not checked here; widgets check it themselves.

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/PointerEvents.h"

namespace Engine {

class GameObject;

// The events that observers of EventSystem::Delivering hear about.
enum class PointerEventKind { Down, Click, BeginDrag, Drop, EndDrag };

class EventSystem final : public Component {
public:
    // Raised just before one of these events reaches its handler object
    // (still alive then), for observers that only listen (sound, effects):
    // it never changes which object gets what.
    static Event<PointerEventKind, GameObject&>& Delivering();

    // The event system awoken last that still exists, if any.
    static EventSystem* Current();

    // Drag threshold in canvas units: the pointer must move farther than
    // threshold * scale factor of the drag target's canvas (1 without a
    // canvas) screen pixels before begin-drag. Default 10.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float units) { _dragThreshold = units; }
    // The threshold in screen pixels for a press on this object.
    float DragThresholdPixels(const GameObject* dragTarget) const;

    // Objects under a screen point (pixels, y up), top first.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;

    // The primary pointer as the last events saw it.
    const PointerEventData& Pointer() const { return _pointer; }
    // Pressed and not yet released.
    bool IsPressing() const { return _pressing; }

    // One frame of input; the scene's input step calls it.
    void Process();

    // The keyboard's tap: the object gets what a tap at its centre would
    // give it (pointer-down, pointer-up and click, each to the first handler
    // up from it), without moving the real pointer. False when no click
    // handler took it (or the object is inactive).
    bool Submit(GameObject& target);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Raycast();
    GameObject* TopHit();
    void UpdateHover();
    // The pointer at `position`: its delta, what it hits, enters and exits.
    void AimAt(Vec2 position);
    void Press();
    void MoveWhilePressed();
    void Release();
    void ClearPress();
    static void Notify(PointerEventKind kind, GameObject& target);

    float _dragThreshold = 10;
    PointerEventData _pointer;
    std::vector<Ref<GameObject>> _hits;  // this frame's raycast, top first
    Vec2 _lastPosition;
    bool _hasLastPosition = false;
    bool _pressing = false;
    std::uint64_t _installSerial = 0;
    // For click counting: the last click's target and time.
    Ref<GameObject> _lastClickTarget;
    double _lastClickTime = -1;
};

}  // namespace Engine
