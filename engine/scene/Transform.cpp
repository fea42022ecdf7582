/*
 * Converts positions, scales and rects between a node's local space and the world by climbing the
 * parent chain, with scale and offset but no rotation. A plain Transform stores its position; a
 * RectTransform stores anchors, pivot, size delta and anchored position, and derives its rect and
 * position from the parent's rect when asked. Setters write the field first, then call Changed to
 * mark what depends on it, and those that can affect layout also mark it dirty. Hierarchy calls
 * are passed on to the GameObject.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {
// An axis scaled to 0 cannot be undone, so the value passes through undivided instead of becoming
// infinite.
float SafeDivide(float a, float b) {
    return b != 0 ? a / b : a;
}
}  // namespace

void Transform::SetLocalPosition(Vec3 position) {
    _localPosition = position;
    Changed(Change::Moved);
}

void Transform::SetLocalScale(Vec3 scale) {
    _localScale = scale;
    Changed(Change::Moved);
}

void Transform::MarkLayoutDirty() {
    GetScene().MarkLayoutDirty(GetGameObject());
}

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject().Parent();
    return p ? &p->GetTransform() : nullptr;
}

// The kind of change decides how far the marking goes. Moved serves position and scale, which
// leave rects alone; Reshaped serves the pivot, which shifts the rect's origin; Resized serves
// anchors and size delta, which alter the size that stretched children build on.
void Transform::Changed(Change change) {
    Touch();
    GameObject* owner = Owner();
    if (!owner) return;
    switch (change) {
        case Change::Moved:
            owner->MarkMoved();
            break;
        case Change::Reshaped:
            owner->MarkSubtreeChanged();
            break;
        case Change::Resized:
            owner->MarkStretchedSubtreeChanged();
            break;
    }
}

// Multiplies the scales axis by axis up to the top: 2 under a parent of 0.5 gives 1.
Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s = Vec3::Scale(s, p->_localScale);
    return s;
}

// Each level scales first and then adds its position. A local 10 with scale 2 and position 5
// becomes 25, and a parent with scale 3 and position 1 makes it 76.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = Vec3::Scale(local, _localScale) + LocalPosition();
    for (const Transform* t = Parent(); t; t = t->Parent())
        p = Vec3::Scale(p, t->_localScale) + t->LocalPosition();
    return p;
}

Vec3 Transform::Position() const {
    Transform* p = Parent();
    // The node's own scale plays no part in where it stands, so the parent does the conversion.
    return p ? p->TransformPoint(LocalPosition()) : LocalPosition();
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* p = Parent();
    // The recursion undoes the outermost level first, the reverse of TransformPoint: 76 becomes
    // (76 - 1) / 3 = 25 in the parent, then (25 - 5) / 2 = 10 here.
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 d = inParent - LocalPosition();
    return {SafeDivide(d.x, _localScale.x), SafeDivide(d.y, _localScale.y),
            SafeDivide(d.z, _localScale.z)};
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    GetGameObject().SetParent(parent ? &parent->GetGameObject() : nullptr, keepWorldPosition);
}

int Transform::ChildCount() const {
    return GetGameObject().ChildCount();
}
Transform* Transform::GetChild(int index) const {
    return &GetGameObject().Child(index)->GetTransform();
}
int Transform::GetSiblingIndex() const {
    return GetGameObject().SiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    GetGameObject().SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    // The largest int stands for the end, so the number of siblings need not be known here.
    SetSiblingIndex(std::numeric_limits<int>::max());
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = GetGameObject().Find(path);
    return o ? &o->GetTransform() : nullptr;
}

// ---- RectTransform

void RectTransform::AnchorsChanged(bool stretched) {
    // Call this after the anchor is written, with the value Stretches() had before: the two are
    // compared to keep the parent's count of stretched children right. A node without a parent has
    // no count to adjust.
    GameObject* owner = Owner();
    if (!owner || !owner->_parent || stretched == Stretches()) return;
    owner->_parent->_stretchedChildren += stretched ? -1 : 1;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == _anchorMin) return;
    const bool stretched = Stretches();
    _anchorMin = v;
    AnchorsChanged(stretched);
    Changed(Change::Resized);
    MarkLayoutDirty();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == _anchorMax) return;
    const bool stretched = Stretches();
    _anchorMax = v;
    AnchorsChanged(stretched);
    Changed(Change::Resized);
    MarkLayoutDirty();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Between the two calls the anchors may form a passing mixture of old and new. Each setter
    // corrects the parent's count for its own step, so the total comes out right.
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectTransform::SetPivot(Vec2 v) {
    if (v == _pivot) return;
    _pivot = v;
    Changed(Change::Reshaped);
    MarkLayoutDirty();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (v == _anchoredPosition) return;
    _anchoredPosition = v;
    Changed(Change::Moved);
    // Asks for no layout, but the parent's group places it again when it next runs.
    if (GameObject* owner = Owner()) GetScene().Layout().NoteMoved(*owner);
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    Changed(Change::Resized);
    MarkLayoutDirty();
}

// The lower-left corner measured from the lower-left anchor. Position 10, size delta 100 and pivot
// 0.5 give -40 here and 60 for OffsetMax.
Vec2 RectTransform::OffsetMin() const {
    return _anchoredPosition - Vec2::Scale(_sizeDelta, _pivot);
}
Vec2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Vec2::Scale(_sizeDelta, Vec2(1 - _pivot.x, 1 - _pivot.y));
}

// The inverse of OffsetMin and OffsetMax: -40 and 60 with pivot 0.5 give size delta 100 and
// position -40 + 50 = 10.
void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    Vec2 size = max - min;
    SetSizeDelta(size);
    SetAnchoredPosition(min + Vec2::Scale(size, _pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    Rect parent = ParentRect();
    float parentSize = i == 0 ? parent.width : parent.height;
    // The anchors already supply this share of the parent's size, and the size delta adds the
    // rest. For a size of 250 in a parent of 400 with anchors at 0.25 and 0.75, the delta is 250 -
    // 200 = 50.
    float anchorSpan = i == 0 ? (_anchorMax.x - _anchorMin.x) : (_anchorMax.y - _anchorMin.y);
    Vec2 delta = _sizeDelta;
    (i == 0 ? delta.x : delta.y) = size - parentSize * anchorSpan;
    SetSizeDelta(delta);
}

// With both anchors on one point, the size delta is the full size. As the pivot is that same
// point, anchor (1, 1) with position (-10, -10) sets the top right corner 10 units in from the
// parent's.
void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position) {
    SetAnchors(anchor, anchor);
    SetPivot(anchor);
    SetSizeDelta(size);
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
    SetAnchors({0, 0}, {1, 1});
    // offsetMax counts inwards, hence the sign change: margins of 10 and 20 in a parent 400 wide
    // leave 370.
    SetOffsets(offsetMin, Vec2(-offsetMax.x, -offsetMax.y));
}

Rect RectTransform::ParentRect() const {
    const GameObject* p = GetGameObject().Parent();
    const RectTransform* rp = p ? p->GetRectTransform() : nullptr;
    return rp ? rp->GetRect() : Rect();
}

Rect RectTransform::GetRect() const {
    // The result also depends on the parent's rect, so a stale cache makes the call climb until an
    // ancestor's cache is current.
    if (_rectGeneration == Generation()) return _rectCache;
    Rect parent = ParentRect();
    Vec2 size = Vec2::Scale(parent.Size(), _anchorMax - _anchorMin) + _sizeDelta;
    // The pivot is the origin of the rect: a width of 200 with pivot 0.25 runs from -50 to 150.
    _rectCache = Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
    _rectGeneration = Generation();
    return _rectCache;
}

// The point in the parent that an anchored position of 0 refers to: the pivot's share of the way
// between the anchors. In a parent from -200 to 200, anchors 0 and 1 with pivot 0.5 give 0.
Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vec2 anchor = _anchorMin + Vec2::Scale(_anchorMax - _anchorMin, _pivot);
    return parentRect.Min() + Vec2::Scale(parentRect.Size(), anchor);
}

// Only z comes from _localPosition. As x and y are worked out on each call, the node follows a
// resized parent without being written to.
Vec3 RectTransform::LocalPosition() const {
    Vec2 p = AnchorReference(ParentRect()) + _anchoredPosition;
    return {p.x, p.y, _localPosition.z};
}

void RectTransform::SetLocalPosition(Vec3 position) {
    _localPosition.z = position.z;
    SetAnchoredPosition(position.XY() - AnchorReference(ParentRect()));
    // SetAnchoredPosition returns early when x and y stay the same, so a change of z alone is
    // reported only by this call.
    Changed(Change::Moved);
}

// Two opposite corners are enough because there is no rotation; sorting them keeps the size
// positive under a negative scale.
Rect RectTransform::WorldRect() const {
    Rect r = GetRect();
    Vec3 a = TransformPoint(Vec3(r.Min()));
    Vec3 b = TransformPoint(Vec3(r.Max()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The order is bottom left, top left, top right, bottom right in local terms; a negative scale
// swaps their places in the world, as nothing is sorted here.
void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    Rect r = GetRect();
    corners[0] = TransformPoint(Vec3(r.x, r.y));
    corners[1] = TransformPoint(Vec3(r.x, r.y + r.height));
    corners[2] = TransformPoint(Vec3(r.x + r.width, r.y + r.height));
    corners[3] = TransformPoint(Vec3(r.x + r.width, r.y));
}

}  // namespace Engine
