/*
 * Turns drags, wheel turns and direct position calls into anchored positions of the content node,
 * and once per LateUpdate glides or springs the content and reports movement. Calculations go
 * through _bounds, the view and content rects in the space of the content's parent, so one unit of
 * anchored position shifts the content rect by one unit. _bounds is a snapshot: it must be
 * refreshed with UpdateBounds after a layout or a move and before CalculateOffset reads it.
 * Pointer handlers only move content and set flags; velocity is measured during a drag in
 * LateUpdate and spent there after release.
 */
#include "engine/scene/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content pulled `over` units past an end follows the finger: less
// and less the further it goes, never more than the view size.
float RubberDelta(float over, float viewSize) {
    // With a view of 400, a pull of 100 gives (1 - 1 / 1.1375) * 400, about 48 units; the sign of
    // the pull is kept.
    if (viewSize <= 0) return 0;
    const float pulled = (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize;
    return over < 0 ? -pulled : pulled;
}

// A critically damped spring from current towards target over about
// smoothTime seconds; velocity carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot.
    if ((target - current > 0) == (result > target)) {
        result = target;
        // The velocity becomes 0 here, so the spring rests on the target. dt must not be 0, which
        // LateUpdate checks before calling.
        velocity = (result - target) / dt;
    }
    return result;
}

// The corners may come in any order, as a negative scale swaps them; the size is never negative.
Rect FromCorners(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

// A viewport that was destroyed reads as none too, so the view then falls back to this node.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetRectTransform();
}

// Takes the scale of the content's parent, not of the content, because anchored positions are
// measured in the parent's space. A scale of 0 is read as 1, since OnDrag divides by the result.
Vec2 ScrollRect::ContentSpaceScale() const {
    const RectTransform* content = _content.Get();
    const Transform* parent = content ? content->Parent() : nullptr;
    Vec3 s = parent ? parent->LossyScale() : Vec3::One();
    return {s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1};
}

ScrollRect::Bounds ScrollRect::ComputeBounds() const {
    Bounds b;
    RectTransform* content = _content.Get();
    RectTransform* view = ViewRect();
    if (!content || !view) return b;
    const Transform* parent = content->Parent();
    // Goes through world space because the view need not share the content's parent.
    auto toParent = [parent](const Transform& from, Vec2 local) {
        Vec3 world = from.TransformPoint(Vec3(local));
        return parent ? parent->InverseTransformPoint(world).XY() : world.XY();
    };
    const Rect v = view->GetRect();
    b.view = FromCorners(toParent(*view, v.Min()), toParent(*view, v.Max()));
    const Rect c = content->GetRect();
    b.content = FromCorners(toParent(*content, c.Min()), toParent(*content, c.Max()));
    // Content smaller than the view scrolls as if it filled it, from its
    // top-left corner.
    if (b.content.width < b.view.width) b.content.width = b.view.width;
    if (b.content.height < b.view.height) {
        // The rect grows downwards with its top fixed: content from 100 to 200 in a view 400 high
        // becomes -200 to 200. Width needs no such step, as x is already the left edge.
        const float top = b.content.y + b.content.height;
        b.content.height = b.view.height;
        b.content.y = top - b.view.height;
    }
    return b;
}

Vec2 ScrollRect::CalculateOffset(const Bounds& bounds, Vec2 delta) const {
    Vec2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    // The rects are tested as if already moved by delta, so a caller can check a position before
    // applying it. For a view from 0 to 100 and content from 0 to 300, a delta of 20 leaves a gap
    // of 20 on the left and gives an offset of -20.
    const Vec2 min = bounds.content.Min() + delta, max = bounds.content.Max() + delta;
    const Vec2 viewMin = bounds.view.Min(), viewMax = bounds.view.Max();
    if (_axisEnabled[0]) {
        const float minOffset = viewMin.x - min.x, maxOffset = viewMax.x - max.x;
        // The left end is tested first and so wins when both ends are out. The 0.001 margin keeps
        // rounding errors from counting as a gap.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (_axisEnabled[1]) {
        // The top wins: short content stays against it.
        const float minOffset = viewMin.y - min.y, maxOffset = viewMax.y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Vec2 current = content->AnchoredPosition();
    // A disabled axis keeps its present value, whatever the caller worked out for it.
    if (!_axisEnabled[0]) position.x = current.x;
    if (!_axisEnabled[1]) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    // Keeps _bounds in step with the new position for the comparisons at the end of LateUpdate.
    UpdateBounds();
}

// The frame's own layout step comes after LateUpdate, so sizes read earlier could be out of date
// without this.
void ScrollRect::EnsureLayout() {
    Scene& scene = GetScene();
    if (scene.Layout().HasDirty()) scene.UpdateLayout();
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    const Bounds b = ComputeBounds();
    const float hidden = At(b.content.Size(), axis) - At(b.view.Size(), axis);
    const float viewMin = At(b.view.Min(), axis), contentMin = At(b.content.Min(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is one end or the other.
    if (hidden <= 0.001f) return viewMin > contentMin ? 1.0f : 0.0f;
    // With a view from 0 to 400 and content from -600 to 400, 600 units are hidden and the result
    // is 600 / 600 = 1, the top.
    return (viewMin - contentMin) / hidden;
}

Vec2 ScrollRect::NormalizedPosition() const {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedOnAxis(position.x, 0);
    SetNormalizedOnAxis(position.y, 1);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content) return;
    EnsureLayout();
    UpdateBounds();
    const float hidden =
        std::max(0.0f, At(_bounds.content.Size(), axis) - At(_bounds.view.Size(), axis));
    // The inverse of NormalizedOnAxis: the content's lower edge must lie value * hidden below the
    // view's. The value is not limited to 0..1, and the axis need not be enabled for dragging.
    const float wantedMin = At(_bounds.view.Min(), axis) - value * hidden;
    Vec2 anchored = content->AnchoredPosition();
    const float target = At(anchored, axis) + wantedMin - At(_bounds.content.Min(), axis);
    if (std::abs(At(anchored, axis) - target) <= 0.01f) return;
    At(anchored, axis) = target;
    content->SetAnchoredPosition(anchored);
    // Leftover speed would carry the content away from the position just set.
    At(_velocity, axis) = 0;
    UpdateBounds();
}

// Ends a running glide before the drag; OnBeginDrag does not reset the velocity itself.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    _velocity = {};
}

// Records the start that OnDrag adds the whole pointer movement to. If the drag is refused here,
// _dragging stays false and OnDrag ignores the moves that follow.
void ScrollRect::OnBeginDrag(PointerEventData&) {
    RectTransform* content = _content.Get();
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    _dragStart = content->AnchoredPosition();
    _dragOffset = {};
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    if (!_dragging || !IsActiveAndEnabled() || !content) return;
    const Vec2 scale = ContentSpaceScale();
    _dragOffset += Vec2(eventData.delta.x / scale.x, eventData.delta.y / scale.y);
    UpdateBounds();
    // Worked out from the start of the drag, not from the last position, so the elastic damping
    // applies once to the full pull instead of piling up with each event.
    Vec2 position = _dragStart + _dragOffset;
    const Vec2 offset = CalculateOffset(_bounds, position - content->AnchoredPosition());
    // This puts the content exactly at the end it passed, which is all Clamped needs. Elastic then
    // lets part of the pull back in: for an offset of -100 in a view of 400, it ends about 48
    // units past the end.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        // Beyond an end the content follows the finger less and less.
        for (int axis = 0; axis < 2; ++axis) {
            if (At(offset, axis) != 0)
                At(position, axis) -= RubberDelta(At(offset, axis), At(_bounds.view.Size(), axis));
        }
    }
    SetContentAnchoredPosition(position);
}

// The velocity is kept, so the next LateUpdate can glide on with it.
void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    if (!IsActiveAndEnabled() || !content) return;
    EnsureLayout();
    UpdateBounds();
    // The wheel turned away from the user shows what is above: content goes down.
    Vec2 delta(eventData.scrollDelta.x, -eventData.scrollDelta.y);
    // A one-axis view takes whichever wheel axis moved more.
    if (_axisEnabled[1] && !_axisEnabled[0]) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (_axisEnabled[0] && !_axisEnabled[1]) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    const Vec2 current = content->AnchoredPosition();
    Vec2 position = current + delta * _scrollSensitivity;
    // Stops at the ends for Elastic as well, so the wheel causes no spring back. At a sensitivity
    // of 50, one notch moves the content 50 units, or less near an end.
    position += CalculateOffset(_bounds, position - current);
    SetContentAnchoredPosition(position);
}

// A drag cut short here does not resume, and no old glide continues when the component is enabled
// again.
void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    EnsureLayout();
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const Vec2 offset = CalculateOffset(_bounds, {});
    if (!_dragging && dt > 0 && (offset != Vec2() || _velocity != Vec2())) {
        const Vec2 current = content->AnchoredPosition();
        Vec2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(_velocity, axis);
            if (!_axisEnabled[axis]) {
                speed = 0;
            } else if (_movementType == MovementType::Elastic && At(offset, axis) != 0) {
                // The offset leads exactly to the end, so current plus offset is the resting
                // place. The speed of the glide passes into the spring.
                At(position, axis) =
                    SmoothDamp(At(current, axis), At(current, axis) + At(offset, axis), speed,
                               _elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
            } else if (_inertia) {
                // Raising the rate to dt makes the loss of speed independent of the frame rate: at
                // 0.135, a speed of 1000 is 135 after one second, however many frames that took.
                speed *= std::pow(_decelerationRate, dt);
                // The decay alone would approach 0 without end, and NeedsFrames would keep asking
                // for frames.
                if (std::abs(speed) < 1) speed = 0;
                At(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (_movementType == MovementType::Clamped)
            position += CalculateOffset(_bounds, position - current);
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0) {
        // _prevPosition still holds the position of the last LateUpdate, so this is the speed
        // since then. Blending smooths uneven input: a frame of 0.016 s counts for 16 percent, one
        // of 0.1 s or more replaces the old value.
        const Vec2 moved = (content->AnchoredPosition() - _prevPosition) / dt;
        _velocity = Lerp(_velocity, moved, std::min(1.0f, dt * 10));
    }
    // Must be read before _prevPosition is overwritten below.
    _moving = content->AnchoredPosition() != _prevPosition;
    if (!(_bounds.view == _prevBounds.view) || !(_bounds.content == _prevBounds.content) ||
        content->AnchoredPosition() != _prevPosition) {
        // Stored before the event is raised, so content moved by a handler is noticed as a new
        // change in the next LateUpdate.
        _prevBounds = _bounds;
        _prevPosition = content->AnchoredPosition();
        onValueChanged.Raise(NormalizedPosition());
    }
}

}  // namespace Engine
