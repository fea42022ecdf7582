#pragma once
// Pointer event data and the handler interfaces a component implements to
// receive pointer events from the EventSystem. A handler is looked up from
// the object under the pointer towards the root; on the first object that
// has an enabled component implementing the interface, every such enabled
// component gets the event (in component order).

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// One primary pointer: the mouse or the first touch. Positions are screen
// pixels, y up, origin bottom-left (the world space of the scene).
struct PointerEventData {
    Vec2 position;
    Vec2 delta;          // screen movement since the previous event
    Vec2 pressPosition;  // where the press began
    Vec2 scrollDelta;    // wheel movement, for scroll events
    // Objects under the pointer, top first: the top raycast hit and its
    // parents (the objects that got pointer-enter and no exit since).
    std::vector<Ref<GameObject>> hovered;
    // The top raycast hit under the pointer this frame.
    Ref<GameObject> pointerCurrentRaycast;
    // The top hit that the enter events were last sent for.
    Ref<GameObject> pointerEnter;
    // The handler that received pointer-down (its click target).
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;  // the raycast hit at the press
    // The handler that received begin-drag.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
// On a dragged object: where its drop goes instead of the object under the
// pointer (a piece that lands by its own position rather than the finger's).
// None keeps the object under the pointer.
struct IDropTargetChooser {
    virtual ~IDropTargetChooser() = default;
    virtual GameObject* ChooseDropTarget(PointerEventData& eventData) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace Engine
