#pragma once
// ScrollRect: lets the player drag a content node inside a viewport (which
// clips it with a RectMask2D), with inertia after release and an elastic
// pull back beyond the ends. The position is also set in code through the
// normalized position (vertical: 0 shows the bottom, 1 the top).
//
// Content smaller than the viewport rests against the viewport's top (and
// left) edge. Movement runs in LateUpdate, in unscaled time.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/PointerEvents.h"
#include "engine/scene/Transform.h"

namespace Engine {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // None uses the scroll rect's own node.
    RectTransform* Viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _axisEnabled[0]; }
    void SetHorizontal(bool on) { _axisEnabled[0] = on; }
    bool Vertical() const { return _axisEnabled[1]; }
    void SetVertical(bool on) { _axisEnabled[1] = on; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    // Smoothing time of the pull back, in seconds.
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float elasticity) { _elasticity = elasticity; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    // The share of the velocity left after one second of coasting.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    // Content units per wheel notch.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { _scrollSensitivity = sensitivity; }

    // Content units per second.
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }
    // Gliding or springing back.
    bool NeedsFrames() const override { return _moving || _velocity != Vec2(); }

    // 0..1 per axis: 0 is the left or the bottom end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    // Lays out pending changes first, so "add a line, then show the bottom" works.
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

    // Raised with the normalized position when the content or its bounds moved.
    Event<Vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    // The wheel moves the content at once, kept inside the ends.
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    // View and content rects in the space of the content's parent (the
    // space of its anchored position).
    struct Bounds {
        Rect view;
        Rect content;
    };
    RectTransform* ViewRect() const;
    Bounds ComputeBounds() const;
    void UpdateBounds() { _bounds = ComputeBounds(); }
    // What moving the content by delta leaves outside the allowed range,
    // as the correction to apply.
    Vec2 CalculateOffset(const Bounds& bounds, Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    // Screen pixels per content unit.
    Vec2 ContentSpaceScale() const;
    void EnsureLayout();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _axisEnabled[2] = {false, true};
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 50;

    Vec2 _velocity;
    bool _dragging = false;
    bool _moving = false;  // the content moved in the last LateUpdate
    Vec2 _dragStart;       // content position at the start of the drag
    Vec2 _dragOffset;      // pointer movement since then, in content units
    Bounds _bounds;
    Bounds _prevBounds;
    Vec2 _prevPosition;
};

}  // namespace Engine
