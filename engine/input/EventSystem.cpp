#include "engine/input/EventSystem.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Raycaster.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

Ref<EventSystem> gCurrent;
// Which Awake installed the input step last; only that one takes it out.
std::uint64_t gInstallSerial = 0;

// Two presses on the same target this close together (real seconds) count
// as a double click.
constexpr double kMultiClickSeconds = 0.3;

template <typename I>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    }
    return false;
}

// The object itself or its nearest parent with an enabled handler.
template <typename I>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent()) {
        if (!o->IsDestroyed() && HasHandler<I>(*o)) return o;
    }
    return nullptr;
}

// Delivers to every enabled handler on the object. The list is taken first
// and each entry checked again before its call, since a handler may destroy
// or disable the others (or the object).
template <typename I>
bool Send(GameObject* object, PointerEventData& data, void (I::*method)(PointerEventData&)) {
    if (!object || !object->IsAlive()) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->Components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    }
    bool any = false;
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        data.used = false;
        (dynamic_cast<I*>(c)->*method)(data);
        any = true;
    }
    return any;
}

// Send to the first handler up from the object; returns the object that got it.
template <typename I>
GameObject* SendUp(GameObject* object, PointerEventData& data,
                   void (I::*method)(PointerEventData&)) {
    GameObject* target = FindHandler<I>(object);
    if (target) Send<I>(target, data, method);
    return target;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(),
                       [object](const Ref<GameObject>& r) { return r == object; });
}

}  // namespace

Event<PointerEventKind, GameObject&>& EventSystem::Delivering() {
    static Event<PointerEventKind, GameObject&> event;
    return event;
}

void EventSystem::Notify(PointerEventKind kind, GameObject& target) {
    if (target.IsAlive()) Delivering().Raise(kind, target);
}

EventSystem* EventSystem::Current() {
    return gCurrent.Get();
}

void EventSystem::Awake() {
    gCurrent = this;
    _installSerial = ++gInstallSerial;
    GetScene().SetInputStep([self = Ref<EventSystem>(this)] {
        if (EventSystem* system = self.Get()) system->Process();
    });
}

void EventSystem::OnDisable() {
    // No events on the way out (this also runs while a scene is torn down);
    // a drag in progress is simply forgotten.
    ClearPress();
    _pointer.hovered.clear();
    _pointer.pointerEnter.Reset();
    _hits.clear();
    _hasLastPosition = false;
}

void EventSystem::OnDestroy() {
    if (_installSerial == gInstallSerial) GetScene().SetInputStep(nullptr);
}

float EventSystem::DragThresholdPixels(const GameObject* dragTarget) const {
    const Canvas* canvas = dragTarget ? Canvas::Of(*dragTarget) : nullptr;
    return _dragThreshold * (canvas ? canvas->ScaleFactor() : 1.0f);
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screenPoint) const {
    return Raycaster::RaycastAll(GetScene(), screenPoint);
}

void EventSystem::Raycast() {
    _hits.clear();
    for (GameObject* o : RaycastAll(_pointer.position)) _hits.emplace_back(o);
    _pointer.pointerCurrentRaycast = _hits.empty() ? Ref<GameObject>() : _hits.front();
}

GameObject* EventSystem::TopHit() {
    // A handler may have destroyed or hidden what was hit; look again then.
    bool stale = std::any_of(_hits.begin(), _hits.end(), [](const Ref<GameObject>& r) {
        return !r || !r->ActiveInHierarchy();
    });
    if (stale) Raycast();
    return _hits.empty() ? nullptr : _hits.front().Get();
}

void EventSystem::Process() {
    if (!IsActiveAndEnabled()) return;
    const bool pressed = Input::PointerPressedThisFrame();
    const bool released = Input::PointerReleasedThisFrame();
    const bool held = Input::PointerHeld();
    // A press is judged where the pointer went down and a release where it
    // came up, though a slow frame sees only where the pointer is now.
    const bool freshPress = pressed && !_pressing;
    AimAt(freshPress ? Input::PointerPressPosition()
                     : (_pressing && released ? Input::PointerReleasePosition()
                                              : Input::PointerPosition()));
    if (_pressing) {
        MoveWhilePressed();
        // Not held without a release seen: the input was reset under us.
        if (IsActiveAndEnabled() && (released || !held)) Release();
        // Released and pressed again within the frame.
        if (IsActiveAndEnabled() && pressed && held) {
            AimAt(Input::PointerPressPosition());
            Press();
        }
    } else if (pressed) {
        Press();
        // Down, away and up (or still down) within the frame: the move is a
        // drag from where it went down.
        const Vec2 end = held ? Input::PointerPosition() : Input::PointerReleasePosition();
        if (IsActiveAndEnabled() && end != _pointer.position) {
            AimAt(end);
            MoveWhilePressed();
        }
        if (IsActiveAndEnabled() && !held) Release();  // a tap within one frame
    }
    if (IsActiveAndEnabled() && _pointer.position != Input::PointerPosition())
        AimAt(Input::PointerPosition());  // where it went after its release
    // A press that began before this system existed is ignored until released.

    const Vec2 scroll = Input::ScrollDelta();
    if (IsActiveAndEnabled() && (scroll.x != 0 || scroll.y != 0)) {
        _pointer.scrollDelta = scroll;
        SendUp<IScrollHandler>(TopHit(), _pointer, &IScrollHandler::OnScroll);
        _pointer.scrollDelta = {};
    }
}

void EventSystem::AimAt(Vec2 position) {
    _pointer.position = position;
    _pointer.delta = _hasLastPosition ? position - _lastPosition : Vec2{};
    _lastPosition = position;
    _hasLastPosition = true;
    Raycast();
    UpdateHover();
}

void EventSystem::UpdateHover() {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = TopHit(); o; o = o->Parent()) chain.emplace_back(o);

    // Exits for what the pointer left, then enters for what it reached,
    // each from the top down.
    std::vector<Ref<GameObject>> left;
    for (const auto& old : _pointer.hovered) {
        if (old && !Contains(chain, old.Get())) left.push_back(old);
    }
    std::vector<Ref<GameObject>> reached;
    for (const auto& now : chain) {
        if (!Contains(_pointer.hovered, now.Get())) reached.push_back(now);
    }
    for (const auto& o : left) {
        Send<IPointerExitHandler>(o.Get(), _pointer, &IPointerExitHandler::OnPointerExit);
    }
    _pointer.hovered = std::move(chain);
    _pointer.pointerEnter = _pointer.hovered.empty() ? Ref<GameObject>() : _pointer.hovered.front();
    for (const auto& o : reached) {
        Send<IPointerEnterHandler>(o.Get(), _pointer, &IPointerEnterHandler::OnPointerEnter);
    }
}

bool EventSystem::Submit(GameObject& target) {
    if (!IsActiveAndEnabled() || !target.IsAlive() || !target.ActiveInHierarchy()) return false;
    PointerEventData data;
    if (const RectTransform* rect = target.GetRectTransform()) {
        const Rect r = rect->WorldRect();
        data.position = {r.x + r.width / 2, r.y + r.height / 2};
    }
    data.pressPosition = data.position;
    for (GameObject* o = &target; o; o = o->Parent()) data.hovered.emplace_back(o);
    data.pointerCurrentRaycast = &target;
    data.rawPointerPress = &target;
    data.eligibleForClick = true;
    data.clickCount = 1;
    GameObject* press =
        SendUp<IPointerDownHandler>(&target, data, &IPointerDownHandler::OnPointerDown);
    if (!press) press = FindHandler<IPointerClickHandler>(&target);
    data.pointerPress = press;
    data.pointerDrag = FindHandler<IDragHandler>(&target);
    Send<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
    if (!press || FindHandler<IPointerClickHandler>(&target) != press) return false;
    return Send<IPointerClickHandler>(press, data, &IPointerClickHandler::OnPointerClick);
}

void EventSystem::Press() {
    _pressing = true;
    _pointer.pressPosition = _pointer.position;
    _pointer.dragging = false;
    _pointer.eligibleForClick = true;

    GameObject* hit = TopHit();
    _pointer.rawPointerPress = hit;
    if (GameObject* down = FindHandler<IPointerDownHandler>(hit))
        Notify(PointerEventKind::Down, *down);
    GameObject* target =
        SendUp<IPointerDownHandler>(hit, _pointer, &IPointerDownHandler::OnPointerDown);
    if (!target) target = FindHandler<IPointerClickHandler>(hit);

    const double now = Time::UnscaledTime();
    const bool again =
        target && _lastClickTarget == target && now - _lastClickTime < kMultiClickSeconds;
    _pointer.clickCount = again ? _pointer.clickCount + 1 : 1;
    _pointer.pointerPress = target;

    // From the press's own hit: when a down handler destroyed it, nothing
    // under it is dragged instead.
    _pointer.pointerDrag = FindHandler<IDragHandler>(_pointer.rawPointerPress.Get());
    Send<IInitializePotentialDragHandler>(
        _pointer.pointerDrag.Get(), _pointer,
        &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::MoveWhilePressed() {
    GameObject* drag = _pointer.pointerDrag.Get();
    if (!drag) return;
    if (!_pointer.dragging) {
        float moved = (_pointer.position - _pointer.pressPosition).Length();
        if (moved <= DragThresholdPixels(drag)) return;
        _pointer.dragging = true;
        _pointer.eligibleForClick = false;
        Notify(PointerEventKind::BeginDrag, *drag);
        Send<IBeginDragHandler>(drag, _pointer, &IBeginDragHandler::OnBeginDrag);
    }
    if (_pointer.delta.x != 0 || _pointer.delta.y != 0) {
        Send<IDragHandler>(_pointer.pointerDrag.Get(), _pointer, &IDragHandler::OnDrag);
    }
}

void EventSystem::Release() {
    Send<IPointerUpHandler>(_pointer.pointerPress.Get(), _pointer, &IPointerUpHandler::OnPointerUp);

    GameObject* press = _pointer.pointerPress.Get();
    if (press && !_pointer.dragging && _pointer.eligibleForClick &&
        FindHandler<IPointerClickHandler>(TopHit()) == press) {
        _lastClickTarget = press;
        _lastClickTime = Time::UnscaledTime();
        Notify(PointerEventKind::Click, *press);
        Send<IPointerClickHandler>(press, _pointer, &IPointerClickHandler::OnPointerClick);
    }
    if (_pointer.dragging && _pointer.pointerDrag) {
        GameObject* under = TopHit();
        if (GameObject* dragged = _pointer.pointerDrag.Get()) {
            for (const auto& c : dragged->Components()) {
                auto* chooser = dynamic_cast<IDropTargetChooser*>(c.get());
                if (!chooser || !c->IsActiveAndEnabled()) continue;
                if (GameObject* chosen = chooser->ChooseDropTarget(_pointer)) under = chosen;
                break;
            }
        }
        if (GameObject* drop = FindHandler<IDropHandler>(under))
            Notify(PointerEventKind::Drop, *drop);
        SendUp<IDropHandler>(under, _pointer, &IDropHandler::OnDrop);
        // The drop handler may have destroyed the dragged object.
        if (GameObject* dragged = _pointer.pointerDrag.Get())
            Notify(PointerEventKind::EndDrag, *dragged);
        Send<IEndDragHandler>(_pointer.pointerDrag.Get(), _pointer, &IEndDragHandler::OnEndDrag);
    }
    ClearPress();
}

void EventSystem::ClearPress() {
    _pressing = false;
    _pointer.pointerPress.Reset();
    _pointer.rawPointerPress.Reset();
    _pointer.pointerDrag.Reset();
    _pointer.dragging = false;
    _pointer.eligibleForClick = false;
}

}  // namespace Engine
